// An HTTP(S) or file:// GET in flight or finished. A request is a move-only handle returned by
// HttpClient::Get; a routine awaits it (`co_await request;` polls IsDone once per frame) and
// then reads the result. Destroying or aborting a request mid-transfer cancels it cleanly.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine {

class DownloadHandler;

namespace detail {
struct Transfer;
}

enum class RequestResult {
    InProgress,
    Success,          // a complete response with a status below 400 (or a file read)
    ConnectionError,  // no complete response: DNS, connect, TLS, timeout, closed mid-body,
                      // size cap, refused URL or redirect, handler failure, aborted
    ProtocolError,    // a complete response with an HTTP status of 400 or more
};

class HttpRequest {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<detail::Transfer> transfer);
    ~HttpRequest();
    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const;
    RequestResult Result() const;
    bool IsHttpError() const { return Result() == RequestResult::ProtocolError; }
    bool IsNetworkError() const { return Result() == RequestResult::ConnectionError; }
    long ResponseCode() const;
    // Why the request failed; empty on success.
    const std::string& Error() const;
    // The URL asked for, and the one that answered after redirects.
    const std::string& Url() const;
    const std::string& FinalUrl() const;

    DownloadHandler* Handler() const;
    std::span<const std::byte> Bytes() const;
    std::string Text() const;

    // Cancels a transfer in flight: the request ends as a connection error "aborted".
    void Abort();

private:
    std::shared_ptr<detail::Transfer> transfer_;
};

}  // namespace Engine
