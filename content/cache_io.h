// Reading and writing the cache's binary files: whole-file reads, and writes that replace a file
// only once its new content is safely on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/atomic_file.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);
// Whether `path` is a file holding exactly `bytes`.
bool FileHolds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

template <class T>
Engine::Nrbf::Deserialized<T> ReadRecordFile(const std::filesystem::path& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return {std::nullopt, "cannot read " + path.string()};
    return Engine::Nrbf::Deserialize<T>(*bytes);
}

template <class T>
Engine::FileWriteResult WriteRecordFile(const std::filesystem::path& path, const T& record) {
    auto bytes = Engine::Nrbf::Serialize(record);
    // A start from the cache saves the records it has just read: a file that already holds the
    // same bytes is left as it is, which spares a sync to disk on every start.
    if (FileHolds(path, bytes)) return {true, {}};
    return Engine::WriteFileAtomically(path, std::as_bytes(std::span<const std::uint8_t>(bytes)));
}

}  // namespace Rovanter
