// Asynchronous HTTP(S) client of the engine, on one curl multi handle that keeps connections
// alive between requests. Nothing here blocks: the client is a WorldSystem whose OnInput polls
// every transfer once per frame (before components update and routines resume), so a routine
// that awaits a request sees it done in the frame its last byte arrived. Without a World (tools,
// tests) call Poll() yourself; Wait() blocks for socket activity and is for those callers only.
//
//   auto& net = *GetWorld().GetSystem<HttpClient>();
//   HttpRequest doc = net.Get(url, {{"authorization", "Bearer " + token}});
//   co_await doc;
//   if (doc.IsNetworkError() || doc.IsHttpError()) ...; else Parse(doc.Text());
//
//   HttpRequest file = net.Get(url, {}, std::make_unique<PersistentDownloadHandler>(path));
//   co_await file;  ... PersistentDownloadHandler::GetContent(file) ...
//
// Trust rules: TLS peers are verified (system store, or HttpSettings::caFile); the
// "authorization" header goes only to the platform's origin, on the first request and on every
// redirect hop (redirects are followed here, not by curl, so the rule does not depend on the
// library version); redirects are limited and go to http(s) only; file:// URLs are served only
// when the platform itself is a file:// folder tree.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/http_request.h"
#include "engine/net/http_settings.h"
#include "engine/net/url_origin.h"

namespace Engine {

struct HttpHeader {
    std::string name;
    std::string value;
};

class HttpClient final : public WorldSystem {
public:
    explicit HttpClient(HttpSettings settings);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. Without a handler the body is kept in memory. A URL that may not be fetched
    // gives a request that is already done with a connection error.
    HttpRequest Get(std::string url, std::vector<HttpHeader> headers = {},
                    std::unique_ptr<DownloadHandler> handler = nullptr);

    // Advances every transfer without blocking; finished requests become done.
    void Poll();
    // Blocks up to timeoutMs for socket activity, then polls. Headless tools and tests only.
    void Wait(int timeoutMs);
    int ActiveCount() const { return static_cast<int>(active_.size()); }
    const HttpSettings& Settings() const { return settings_; }

    SystemPhase Phase() const override { return SystemPhase::Network; }
    void OnInput(World&) override { Poll(); }

private:
    friend class HttpRequest;
    void Abort(detail::Transfer& transfer, const std::string& reason);
    void Finish(detail::Transfer& transfer, int curlCode);
    bool FollowRedirect(detail::Transfer& transfer, const std::string& location);
    void Release(detail::Transfer& transfer);
    bool ApplyHeaders(detail::Transfer& transfer);

    HttpSettings settings_;
    const std::optional<UrlOrigin>& Platform();
    std::optional<UrlOrigin> platform_;
    bool platformParsed_ = false;
    void* multi_ = nullptr;
    std::vector<std::shared_ptr<detail::Transfer>> active_;
};

}  // namespace Engine
