// Streams a response body into a file while keeping an in-memory copy, so an asset lands in the
// cache without a second read and can be decoded at once (common-asset pictures).
//
// Data arrives through a fixed 4096-byte receive buffer. The folder of the target file is
// created with the first chunk, and the file is created or truncated then; the in-memory copy
// is sized from the announced length and grows when none was announced (or when the server
// sends more than it announced). The file is closed when the body is complete; on a failed
// request the caller closes it with CloseFileStream().
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "engine/net/download_handler.h"

namespace Engine {

class HttpRequest;

class PersistentDownloadHandler final : public DownloadHandler {
public:
    static constexpr std::size_t kReceiveBufferSize = 4096;

    explicit PersistentDownloadHandler(std::string targetFilePath);
    ~PersistentDownloadHandler() override;

    // The in-memory body of the request's handler; empty when it has no persistent handler.
    static std::span<const std::byte> GetContent(const HttpRequest& request);
    void CloseFileStream();

    bool ReceiveContentLength(std::int64_t length) override;
    bool ReceiveData(std::span<const std::byte> chunk) override;
    bool CompleteContent() override;
    std::span<const std::byte> Data() const override;

    const std::string& TargetFilePath() const { return _targetFilePath; }
    bool IsFileOpen() const { return _fileStream != nullptr; }

private:
    bool OpenFile();
    bool WritePending();
    bool Fail(const std::string& what);

    std::string _targetFilePath;
    std::FILE* _fileStream = nullptr;
    // Not a vector: sizing it from the announced length must not cost a zero fill of every body.
    std::unique_ptr<std::byte[]> _data;
    std::size_t _dataSize = 0;
    std::size_t _currentDataIndex = 0;
    // Chunks reach the file from the in-memory copy in large slices: one copy fewer than going
    // through a stdio buffer, and fewer system calls than a write per 4096-byte chunk.
    std::size_t _writtenIndex = 0;
};

}  // namespace Engine
