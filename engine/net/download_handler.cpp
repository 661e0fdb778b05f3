/*
 * Moves response bytes from the transport to a handler through a fixed receive buffer, and keeps
 * them in a vector for the in-memory handler.
 */
#include "engine/net/download_handler.h"

#include <algorithm>
#include <cstring>

namespace Engine {

DownloadHandler::DownloadHandler(std::size_t receiveBufferSize) : buffer_(receiveBufferSize) {}

bool DownloadHandler::Deliver(const char* bytes, std::size_t size) {
    // With a 16384 byte buffer, 40000 bytes arrive as 16384, 16384 and 7232. Each chunk overwrites
    // the last, so ReceiveData must copy what it keeps.
    while (size > 0) {
        std::size_t n = std::min(size, buffer_.size());
        std::memcpy(buffer_.data(), bytes, n);
        if (!ReceiveData(std::span<const std::byte>(buffer_.data(), n))) return false;
        bytes += n;
        size -= n;
    }
    return true;
}

bool MemoryDownloadHandler::ReceiveContentLength(std::int64_t length) {
    // Drops the bytes of any earlier response; a length of -1 or 0 reserves nothing.
    data_.clear();
    // The client refuses announced lengths above its size cap before this call.
    if (length > 0) data_.reserve(static_cast<std::size_t>(length));
    return true;
}

bool MemoryDownloadHandler::ReceiveData(std::span<const std::byte> chunk) {
    data_.insert(data_.end(), chunk.begin(), chunk.end());
    return true;
}

}  // namespace Engine
