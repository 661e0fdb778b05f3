/*
 * Turns one MS-NRBF file into JSON on stdout, going from cheap checks to costly ones. RunInspect
 * opens the file, judges its type and size through the open descriptor, reads the header alone,
 * and only then loads the rest for the reader and the JSON printer. Refusals before decoding go
 * through Refuse and give 2; a stream that fails in the reader gives 1.
 */
#include "app/inspect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "engine/serialization/nrbf_json.h"
#include "engine/serialization/nrbf_reader.h"

namespace Rovanter::App {
namespace {

// The 17 bytes every stream starts with: record type 0, root id, header id, version 1.0.
constexpr size_t kHeaderBytes = 17;

// Needs at least 17 readable bytes. The record type and both version numbers are compared; the two
// ids in bytes 1 to 8 may hold anything.
bool HeaderLooksRight(const std::uint8_t* b) {
    auto i32 = [&](size_t at) {
        // Bytes are stored lowest first, so 01 00 00 00 reads as 1. Widening to unsigned before
        // the shift keeps a high top byte from overflowing a signed int.
        return static_cast<std::int32_t>(std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 |
                                         std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24);
    };
    return b[0] == 0 && i32(9) == 1 && i32(13) == 0;
}

// Owns the descriptor, so each early return in RunInspect closes it. Copying is deleted because
// two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

int Refuse(const std::string& file, const std::string& why) {
    std::cerr << "inspect: " << file << ": " << why << "\n";
    return 2;
}

}  // namespace

CLI::App* AddInspect(CLI::App& app, std::string& file) {
    CLI::App* inspect = app.add_subcommand("inspect", "Print an MS-NRBF file (save or cache file) as JSON");
    inspect->add_option("FILE", file, "The file to print")->required();
    return inspect;
}

// Type and size are asked of the descriptor and not of the path, so they describe the very file
// that is read even if the path is replaced meanwhile.
int RunInspect(const std::string& file, std::uint64_t maxBytes) {
    // O_NONBLOCK: opening a FIFO with no writer must not hang before it is refused below.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return Refuse(file, std::string("cannot open (") + std::strerror(errno) + ")");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Refuse(file, std::string("cannot read (") + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) return Refuse(file, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return Refuse(file, "is not a regular file (a device, pipe or socket)");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // A file of exactly maxBytes is still read.
    if (size > maxBytes)
        return Refuse(file, "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                                " bytes inspect reads");
    if (size < kHeaderBytes) return Refuse(file, "is not an MS-NRBF stream (" + std::to_string(size) + " bytes, too short)");

    // Only the header is allocated at first, so a large file of another kind is turned away
    // without loading it.
    std::vector<std::uint8_t> bytes(kHeaderBytes);
    auto readInto = [&](std::uint8_t* at, size_t count) {
        size_t done = 0;
        // read may deliver less than was asked, so it is repeated until the count is reached. A
        // signal just retries; end of file or an error stops, and the caller sees a smaller count.
        while (done < count) {
            const ssize_t n = ::read(fd.get(), at + done, count - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        return done;
    };
    if (readInto(bytes.data(), kHeaderBytes) != kHeaderBytes) return Refuse(file, "cannot read its first bytes");
    if (!HeaderLooksRight(bytes.data()))
        return Refuse(file, "is not an MS-NRBF stream (it does not start with a stream header of version 1.0)");
    // The file may grow while it is read; never past what was measured.
    bytes.resize(static_cast<size_t>(size));
    // The second resize trims the buffer to what arrived: a file measured at 1000 bytes but cut to
    // 600 leaves 600, not 400 trailing zeros.
    bytes.resize(kHeaderBytes + readInto(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes));

    Engine::Nrbf::ReadResult read = Engine::Nrbf::ReadDocument(bytes);
    if (!read.document) {
        std::cerr << file << ": " << read.error << "\n";
        return 1;
    }
    std::cout << Engine::Nrbf::ToJson(*read.document);
    return 0;
}

}  // namespace Rovanter::App
