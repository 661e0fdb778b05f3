/*
 * Collects a response body in one growing memory buffer and writes that buffer to a file in
 * slices. The length comes first, then the chunks, then CompleteContent, which writes the rest and
 * closes the file. Throughout, _writtenIndex <= _currentDataIndex <= _dataSize holds, and the
 * bytes between the first two are received but not yet written.
 */
#include "engine/net/persistent_download_handler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/net/http_request.h"

namespace Engine {

PersistentDownloadHandler::PersistentDownloadHandler(std::string targetFilePath)
    : DownloadHandler(kReceiveBufferSize), _targetFilePath(std::move(targetFilePath)) {}

PersistentDownloadHandler::~PersistentDownloadHandler() { CloseFileStream(); }

std::span<const std::byte> PersistentDownloadHandler::GetContent(const HttpRequest& request) {
    // The cast gives null both for a missing handler and for one of another type.
    auto* handler = dynamic_cast<const PersistentDownloadHandler*>(request.Handler());
    return handler ? handler->Data() : std::span<const std::byte>();
}

namespace {
constexpr std::size_t kWriteSlice = 256 * 1024;
}

bool PersistentDownloadHandler::WritePending() {
    std::size_t n = _currentDataIndex - _writtenIndex;
    if (n == 0) return true;
    if (std::fwrite(_data.get() + _writtenIndex, 1, n, _fileStream) != n) return Fail("could not write");
    _writtenIndex = _currentDataIndex;
    return true;
}

void PersistentDownloadHandler::CloseFileStream() {
    if (_fileStream) {
        WritePending();  // what arrived before a failure is on disk, as with a write per chunk
        std::fclose(_fileStream);
        _fileStream = nullptr;
    }
}

bool PersistentDownloadHandler::ReceiveContentLength(std::int64_t length) {
    // The client has already refused lengths above its size cap, so this cannot be made to
    // allocate without bound.
    _dataSize = length > 0 ? static_cast<std::size_t>(length) : 0;
    // The new bytes are left uninitialised, which is why Data() stops at _currentDataIndex and not
    // at _dataSize.
    _data = _dataSize ? std::make_unique_for_overwrite<std::byte[]>(_dataSize) : nullptr;
    _currentDataIndex = 0;
    _writtenIndex = 0;
    return true;
}

bool PersistentDownloadHandler::Fail(const std::string& what) {
    error_ = what + " " + _targetFilePath + ": " + std::strerror(errno);
    return false;
}

bool PersistentDownloadHandler::OpenFile() {
    std::error_code ec;
    auto folder = std::filesystem::path(_targetFilePath).parent_path();
    // A bare file name has an empty parent path, and there is no folder to create for it.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error_ = "could not create the folder of " + _targetFilePath + ": " + ec.message();
        return false;
    }
    _fileStream = std::fopen(_targetFilePath.c_str(), "wb");
    if (!_fileStream) return Fail("could not open");
    return true;
}

bool PersistentDownloadHandler::ReceiveData(std::span<const std::byte> chunk) {
    if (!_fileStream && !OpenFile()) return false;
    std::size_t end = _currentDataIndex + chunk.size();
    if (end > _dataSize) {
        // At least doubling keeps the copying low: with no announced length and 4096-byte chunks
        // the buffer goes 4096, 8192, 16384. Growing replaces the buffer, so a span taken from
        // Data() earlier no longer points at live memory.
        std::size_t size = std::max(end, _dataSize * 2);
        auto grown = std::make_unique_for_overwrite<std::byte[]>(size);
        if (_currentDataIndex) std::memcpy(grown.get(), _data.get(), _currentDataIndex);
        _data = std::move(grown);
        _dataSize = size;
    }
    std::memcpy(_data.get() + _currentDataIndex, chunk.data(), chunk.size());
    _currentDataIndex = end;
    // With full 4096-byte chunks a write happens on every 64th, when 262144 bytes are pending.
    return _currentDataIndex - _writtenIndex < kWriteSlice || WritePending();
}

bool PersistentDownloadHandler::CompleteContent() {
    // An empty body brings no chunk; the file must still be created or truncated, or a stale
    // copy from an earlier download would pass for the new one.
    if (!_fileStream && !OpenFile()) return false;
    bool flushed = WritePending() && std::fflush(_fileStream) == 0;
    if (!flushed) Fail("could not write");
    // The stream is closed even after a failed flush, and the pointer cleared, so the destructor
    // does not close it a second time.
    int closed = std::fclose(_fileStream);
    _fileStream = nullptr;
    if (flushed && closed != 0) return Fail("could not close");
    return flushed;
}

std::span<const std::byte> PersistentDownloadHandler::Data() const {
    return std::span<const std::byte>(_data.get(), _currentDataIndex);
}

}  // namespace Engine
