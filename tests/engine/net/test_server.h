// In-process HTTP or HTTPS server on 127.0.0.1 that fails on cue, for the client's tests:
//   /bytes/N         N body bytes (see Body), length announced
//   /chunked/N       the same bytes, chunked (no length announced)
//   /status/N        status N with a short body
//   /close-mid-body  announces 100000 bytes, sends 30000, closes the connection
//   /stall           announces 100000 bytes, sends 1000, then sends nothing for 6 s
//   /redirect?to=U   302 to U;  /loop  302 to itself
//   /headers         200; the request's headers are recorded (see Seen)
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace RovanterTest {

// The body that /bytes/N and /chunked/N send: position-dependent so truncation or reordering shows.
std::string Body(std::size_t size);

struct SeenRequest {
    std::string host;  // the Host header: "127.0.0.1:port" or "localhost:port"
    std::string path;
    bool hasAuthorization = false;
    std::string authorization;
};

class TestServer {
public:
    explicit TestServer(bool tls = false);
    ~TestServer();

    int Port() const { return port_; }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
    std::string Base(const std::string& host = "127.0.0.1") const;
    std::vector<SeenRequest> Seen() const;

private:
    void Routes();

    std::unique_ptr<httplib::Server> server_;
    bool tls_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

}  // namespace RovanterTest
