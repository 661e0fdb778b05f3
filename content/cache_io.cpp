/*
 * Reads a file whole into memory, and compares a file with given bytes. FileHolds looks at the
 * size first, so a file of another length is never read.
 */
#include "content/cache_io.h"

#include <algorithm>
#include <fstream>

namespace Rovanter {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The stream was opened at its end, so the position is the size; -1 reports a failure. An
    // empty file gives an empty vector, not nullopt.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.bad()) return std::nullopt;
    // A file cut short meanwhile reads as what it holds now.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool FileHolds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size != bytes.size()) return false;
    const auto held = ReadWholeFile(path);
    return held && std::equal(held->begin(), held->end(), bytes.begin(), bytes.end());
}

}  // namespace Rovanter
