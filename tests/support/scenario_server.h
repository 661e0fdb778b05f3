// An in-process HTTP or HTTPS platform on 127.0.0.1 serving a scenario tree from memory, for
// start-up tests and tools. Any request can be made to fail on cue, by its index in the order
// the server receives requests: an HTTP status, a connection closed mid-body, or a body that
// stalls longer than the client's low-speed timeout.
#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace RovanterTest {

enum class Fault { None, Status500, Status404, CloseMidBody, Stall };

struct PlatformRequest {
    std::string path;
    bool hasAuthorization = false;
    std::string authorization;
};

class ScenarioServer {
  public:
    explicit ScenarioServer(bool tls = false);
    ~ScenarioServer();
    ScenarioServer(const ScenarioServer&) = delete;
    ScenarioServer& operator=(const ScenarioServer&) = delete;

    std::string Base() const;
    void Put(const std::string& path, std::string body);
    void FailAt(int requestIndex, Fault fault);
    void ClearFaults();
    std::vector<PlatformRequest> Requests() const;
    void ClearRequests();
    double stallSeconds = 2.5;

  private:
    void Serve(const httplib::Request& req, httplib::Response& res);
    void Apply(Fault fault, const std::string& body, httplib::Response& res);

    std::unique_ptr<httplib::Server> server_;
    bool tls_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<int, Fault> faults_;
    std::vector<PlatformRequest> requests_;
    int received_ = 0;
};

}  // namespace RovanterTest
