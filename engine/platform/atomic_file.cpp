/*
 * Replaces a file's content in one step, so a reader of the path finds either the old content or
 * the new, not a half-written mix. The constructor opens a temporary file beside the target, Write
 * appends to it, and Commit flushes it and renames it over the target. A failure stores its
 * message in error_ and drops the temporary, after which Write and Commit just fail.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Engine {
namespace {

// Reads errno, so call it straight after the failed call and before Discard, whose close and
// unlink may overwrite it.
std::string Describe(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ec;
    auto folder = path_.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error_ = "could not create the folder " + folder.string() + ": " + ec.message();
        return;
    }
    std::string name = ".";
    name += path_.filename().string();
    name += ".tmp-XXXXXX";
    // Same folder as the target, because rename cannot cross file systems. For "a/b.txt" the
    // template is "a/.b.txt.tmp-XXXXXX", and mkstemp fills in the X's in place.
    tempPath_ = (folder / name).string();
    fd_ = mkstemp(tempPath_.data());
    if (fd_ < 0) {
        error_ = Describe("could not create a temporary file for", path_);
        tempPath_.clear();
    }
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool AtomicFileWriter::Write(std::span<const std::byte> bytes) {
    if (fd_ < 0) return false;
    const auto* p = reinterpret_cast<const char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        // May take fewer bytes than asked: if 4 of 10 go out, the loop resumes at byte 4 with 6
        // left.
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = Describe("could not write", path_);
            Discard();
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

FileWriteResult AtomicFileWriter::Commit() {
    if (fd_ < 0) return {false, error_.empty() ? "nothing to commit for " + path_.string() : error_};
    // Data must be on disk before the rename, or a crash could leave the new name on incomplete
    // content.
    if (::fsync(fd_) != 0) {
        error_ = Describe("could not flush", path_);
        Discard();
        return {false, error_};
    }
    if (::close(fd_) != 0) {
        // The descriptor counts as gone even when close fails; Discard must not close a number
        // that may since have been reused.
        fd_ = -1;
        error_ = Describe("could not close", path_);
        Discard();
        return {false, error_};
    }
    fd_ = -1;
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        error_ = Describe("could not replace", path_);
        Discard();
        return {false, error_};
    }
    tempPath_.clear();
    // The rename itself must reach the disk, or a power cut could bring the old name back.
    auto folder = path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {true, {}};
}

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    AtomicFileWriter writer(path);
    if (!writer.Write(bytes)) return {false, writer.Error()};
    return writer.Commit();
}

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    return WriteFileAtomically(path, std::as_bytes(std::span<const char>(text.data(), text.size())));
}

}  // namespace Engine
