/*
 * Answers questions about a download by reading the Transfer shared with the client, and gives
 * fixed answers when the handle holds none. Destruction and move assignment go through Abort, so a
 * transfer in flight ends with its handle.
 */
#include "engine/net/http_request.h"

#include "engine/net/transfer.h"

namespace Engine {
namespace {
// The accessors return references, so an empty handle needs a string that outlives the call.
const std::string kEmpty;
}

HttpRequest::HttpRequest(std::shared_ptr<detail::Transfer> transfer) : transfer_(std::move(transfer)) {}

HttpRequest::~HttpRequest() { Abort(); }

HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // The old transfer is cancelled before its pointer is replaced, or it would run on without
        // a handle.
        Abort();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

// An empty handle counts as done; otherwise awaiting it would never end.
bool HttpRequest::IsDone() const { return !transfer_ || transfer_->result != RequestResult::InProgress; }

RequestResult HttpRequest::Result() const {
    return transfer_ ? transfer_->result : RequestResult::ConnectionError;
}

long HttpRequest::ResponseCode() const { return transfer_ ? transfer_->responseCode : 0; }
const std::string& HttpRequest::Error() const { return transfer_ ? transfer_->error : kEmpty; }
const std::string& HttpRequest::Url() const { return transfer_ ? transfer_->url : kEmpty; }
const std::string& HttpRequest::FinalUrl() const { return transfer_ ? transfer_->currentUrl : kEmpty; }
DownloadHandler* HttpRequest::Handler() const { return transfer_ ? transfer_->handler.get() : nullptr; }

std::span<const std::byte> HttpRequest::Bytes() const {
    return transfer_ && transfer_->handler ? transfer_->handler->Data() : std::span<const std::byte>();
}

std::string HttpRequest::Text() const {
    auto bytes = Bytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void HttpRequest::Abort() {
    // The client pointer is set only in flight, so aborting twice does nothing more.
    if (transfer_ && transfer_->client) transfer_->client->Abort(*transfer_, "aborted");
}

}  // namespace Engine
