/*
 * Runs an httplib server on a loopback port chosen by the system and answers GET requests from a
 * map of path to body. The constructor returns once the listening thread is up, so Base() is
 * usable at once. Tests change files and faults while httplib's own threads run Serve, so the
 * maps, the request log and the counter share one mutex. Serve copies what it needs under that
 * lock, and Apply writes the reply after it is released, so a stalled reply holds up no other
 * request.
 */
#include "tests/support/scenario_server.h"

#include <chrono>

#include "tests/engine/net/test_certificates.h"

namespace RovanterTest {

ScenarioServer::ScenarioServer(bool tls) : tls_(tls) {
    if (tls) {
        const auto& c = TestCertificates::Get();
        server_ = std::make_unique<httplib::SSLServer>(c.certFile.c_str(), c.keyFile.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    // Binding is separate from listening so that the port is known, and written by this thread
    // alone, before the listening thread starts.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScenarioServer::~ScenarioServer() {
    // Must be set before the join: a stalled reply polls this flag every 10 ms, and would
    // otherwise hold the shut-down for up to stallSeconds.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string ScenarioServer::Base() const {
    return std::string(tls_ ? "https://" : "http://") + "127.0.0.1:" + std::to_string(port_);
}

void ScenarioServer::Put(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
}

// The index counts from 0 since construction or the last ClearRequests. A fault stays until
// ClearFaults, so after ClearRequests the same index fails again.
void ScenarioServer::FailAt(int requestIndex, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[requestIndex] = fault;
}

void ScenarioServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<PlatformRequest> ScenarioServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ScenarioServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    received_ = 0;
}

void ScenarioServer::Serve(const httplib::Request& req, httplib::Response& res) {
    Fault fault = Fault::None;
    std::optional<std::string> body;
    {
        std::lock_guard lock(mutex_);
        // Logged before the path is looked up, so a request for an unknown path is recorded and
        // uses up an index too. The separate flag tells an absent header from an empty one.
        requests_.push_back(
            {req.path, req.has_header("Authorization"), req.get_header_value("Authorization")});
        if (auto it = faults_.find(received_); it != faults_.end()) fault = it->second;
        ++received_;
        if (auto it = files_.find(req.path); it != files_.end()) body = it->second;
    }
    // An unknown path gets 404 whatever fault was set for its index.
    if (!body) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    Apply(fault, *body, res);
}

void ScenarioServer::Apply(Fault fault, const std::string& body, httplib::Response& res) {
    // The length promised to the client is larger than what is sent: a 100-byte body is announced
    // as 20100 bytes, so the client can tell that the body was cut short.
    const std::size_t announced = body.size() + 20000;
    switch (fault) {
        case Fault::None:
            res.set_content(body, "application/octet-stream");
            return;
        case Fault::Status500:
            res.status = 500;
            res.set_content("server error", "text/plain");
            return;
        case Fault::Status404:
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        case Fault::CloseMidBody:
            res.set_content_provider(announced, "application/octet-stream",
                                     [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, sends the whole real body;
                                         // the next one comes with the offset past it, and
                                         // returning false drops the connection.
                                         if (offset > 0) return false;
                                         sink.write(body.data(), body.size());
                                         return true;
                                     });
            return;
        case Fault::Stall:
            res.set_content_provider(announced, "application/octet-stream",
                                     [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write(body.data(), body.size());
                                             return true;
                                         }
                                         auto until = std::chrono::steady_clock::now() +
                                                      std::chrono::duration<double>(stallSeconds);
                                         while (!stopping_ && std::chrono::steady_clock::now() < until)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         return false;
                                     });
            return;
    }
}

}  // namespace RovanterTest
