/*
 * Runs an httplib server on its own thread and answers with bodies a test can predict, or with
 * responses that break off or stall. The constructor registers the routes, binds a free loopback
 * port and waits for the accept loop, so a test can send requests as soon as it returns. Handlers
 * run on httplib's threads, which is why the request list is guarded by a mutex and the stop flag
 * is atomic.
 */
#include "tests/engine/net/test_server.h"

#include <chrono>

#include "tests/engine/net/test_certificates.h"

namespace RovanterTest {

std::string Body(std::size_t size) {
    std::string s(size, '\0');
    // Multiplying by 31 alone would repeat every 256 bytes; the i / 251 term breaks that period.
    // Byte 0 is 7 and byte 256 is 8, since 256 * 31 is 0 modulo 256 and 256 / 251 adds 1.
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + i / 251 + 7) & 0xff);
    return s;
}

TestServer::TestServer(bool tls) : tls_(tls) {
    if (tls) {
        const auto& c = TestCertificates::Get();
        server_ = std::make_unique<httplib::SSLServer>(c.certFile.c_str(), c.keyFile.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    Routes();
    // Binding before the thread starts fixes port_, so Url and Base are right once the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so a quick test would never end.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    // Set before stop and join: a /stall response polls this flag, and the join could otherwise
    // wait out its 6 seconds.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string TestServer::Base(const std::string& host) const {
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_);
}

std::string TestServer::Url(const std::string& path, const std::string& host) const { return Base(host) + path; }

std::vector<SeenRequest> TestServer::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void TestServer::Routes() {
    auto& s = *server_;
    // Recorded before the response goes out: a logger runs after it, and a fast client could
    // look before the request is on the list.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.get_header_value("Host"), req.path, req.has_header("Authorization"),
                         req.get_header_value("Authorization")});
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(Body(std::stoul(req.matches[1])), "application/octet-stream");
    });
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // Shared pointers keep the body and offset alive after this handler returns, because
        // httplib calls the provider later, once per piece. For N = 15000 the calls send 7000,
        // 7000 and 1000 bytes, and the third also calls done. N = 0 writes nothing and is done at
        // once.
        auto body = std::make_shared<std::string>(Body(std::stoul(req.matches[1])));
        auto offset = std::make_shared<std::size_t>(0);
        res.set_chunked_content_provider("application/octet-stream", [body, offset](std::size_t, httplib::DataSink& sink) {
            std::size_t n = std::min<std::size_t>(7000, body->size() - *offset);
            if (n > 0) sink.write(body->data() + *offset, n);
            *offset += n;
            if (*offset == body->size()) sink.done();
            return true;
        });
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    s.Get("/close-mid-body", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(50000, "application/octet-stream",
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // The first call, at offset 0, sends 30000 of the 50000
                                     // announced bytes; the second arrives with offset 30000 and
                                     // returns false, which makes httplib drop the connection.
                                     if (offset >= 30000) return false;
                                     std::string part = Body(30000);
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(50000, "application/octet-stream",
                                 [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset == 0) {
                                         std::string part = Body(1000);
                                         sink.write(part.data(), part.size());
                                         return true;
                                     }
                                     // Reached at offset 1000, after the first piece went out.
                                     // Sleeping in 10 ms slices lets the destructor end the wait
                                     // early.
                                     auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
                                     while (!stopping_ && std::chrono::steady_clock::now() < until)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                     return false;
                                 });
    });
    s.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"));
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/headers", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
}

}  // namespace RovanterTest
