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
    auto* handler = dynamic_cast<const PersistentDownloadHandler*>(request.Handler());
    return handler ? handler->Data() : std::span<const std::byte>();
}

void PersistentDownloadHandler::CloseFileStream() {
    if (_fileStream) {
        std::fclose(_fileStream);
        _fileStream = nullptr;
    }
}

bool PersistentDownloadHandler::ReceiveContentLength(std::int64_t length) {
    // The client has already refused lengths above its size cap, so this cannot be made to
    // allocate without bound.
    _data.assign(length > 0 ? static_cast<std::size_t>(length) : 0, std::byte{0});
    _currentDataIndex = 0;
    return true;
}

bool PersistentDownloadHandler::Fail(const std::string& what) {
    error_ = what + " " + _targetFilePath + ": " + std::strerror(errno);
    return false;
}

bool PersistentDownloadHandler::OpenFile() {
    std::error_code ec;
    auto folder = std::filesystem::path(_targetFilePath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error_ = "could not create the folder of " + _targetFilePath + ": " + ec.message();
        return false;
    }
    _fileStream = std::fopen(_targetFilePath.c_str(), "wb");
    if (!_fileStream) return Fail("could not open");
    // Fewer, larger writes than one per 4096-byte chunk.
    std::setvbuf(_fileStream, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool PersistentDownloadHandler::ReceiveData(std::span<const std::byte> chunk) {
    if (!_fileStream && !OpenFile()) return false;
    if (std::fwrite(chunk.data(), 1, chunk.size(), _fileStream) != chunk.size()) return Fail("could not write");
    std::size_t end = _currentDataIndex + chunk.size();
    if (end > _data.size()) _data.resize(std::max(end, _data.size() * 2));
    std::memcpy(_data.data() + _currentDataIndex, chunk.data(), chunk.size());
    _currentDataIndex = end;
    return true;
}

bool PersistentDownloadHandler::CompleteContent() {
    // An empty body brings no chunk; the file must still be created or truncated, or a stale
    // copy from an earlier download would pass for the new one.
    if (!_fileStream && !OpenFile()) return false;
    bool flushed = std::fflush(_fileStream) == 0;
    if (!flushed) Fail("could not write");
    int closed = std::fclose(_fileStream);
    _fileStream = nullptr;
    if (flushed && closed != 0) return Fail("could not close");
    return flushed;
}

std::span<const std::byte> PersistentDownloadHandler::Data() const {
    return std::span<const std::byte>(_data.data(), _currentDataIndex);
}

}  // namespace Engine
