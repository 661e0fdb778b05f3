// Writes a file so that a crash, a dead battery or a full disk leaves either the old file or the
// new one, never half of one: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file. Cache and save files are written this way.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

struct FileWriteResult {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

// Creates the folder if missing.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes);
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// For writers that produce a file piece by piece. Nothing replaces the target until Commit();
// a writer destroyed without Commit removes its temporary file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Write(std::span<const std::byte> bytes);
    FileWriteResult Commit();
    const std::string& Error() const { return error_; }

private:
    void Discard();

    std::filesystem::path path_;
    std::string tempPath_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace Engine
