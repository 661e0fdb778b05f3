// Download handlers receive a response body while it arrives, so a caller decides where the
// bytes go (memory for documents, a file for assets) without the request holding a copy.
// Callbacks run on the main thread inside HttpClient::Poll; a handler must not start, abort or
// destroy requests from inside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class DownloadHandler {
public:
    explicit DownloadHandler(std::size_t receiveBufferSize);
    virtual ~DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    // Once per response, before its first chunk: the announced body length, or -1 when the
    // response announces none. Returning false fails the request with Error().
    virtual bool ReceiveContentLength(std::int64_t length) {
        (void)length;
        return true;
    }
    // One chunk of at most ReceiveBufferSize() bytes, copied into the receive buffer.
    virtual bool ReceiveData(std::span<const std::byte> chunk) = 0;
    // The body is complete (whatever the HTTP status). Returning false fails the request.
    virtual bool CompleteContent() { return true; }
    // The bytes received so far.
    virtual std::span<const std::byte> Data() const = 0;

    std::size_t ReceiveBufferSize() const { return buffer_.size(); }
    const std::string& Error() const { return error_; }

    // Cuts what the transport delivers into receive-buffer-sized chunks.
    bool Deliver(const char* bytes, std::size_t size);

protected:
    std::string error_;

private:
    std::vector<std::byte> buffer_;
};

// Keeps the body in memory: documents and small responses.
class MemoryDownloadHandler final : public DownloadHandler {
public:
    MemoryDownloadHandler() : DownloadHandler(16384) {}
    bool ReceiveContentLength(std::int64_t length) override;
    bool ReceiveData(std::span<const std::byte> chunk) override;
    std::span<const std::byte> Data() const override { return data_; }

private:
    std::vector<std::byte> data_;
};

}  // namespace Engine
