// Reading and writing the per-scenario save files. Each file is one binary object stream,
// written atomically so that a crash leaves the old or the new file. A missing file means
// nothing was saved; a file that cannot be read is logged and treated as missing, loading
// never rewrites it, and a copy of it is kept beside it ("<file>.unreadable"), so a file that
// one version cannot read is not destroyed by that version's next save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

// P/<id>/<name><suffix> for the current scenario, or none (logged) when there is no scenario.
// A name that holds path separators cannot leave the folder: each separator becomes '_'.
// Empty and over-long names: see SaveFileName.
std::optional<std::filesystem::path> ScenarioSaveFilePath(std::string_view suffix);
// `name` with '/', '\' and NUL replaced by '_', so that it names one file inside its folder.
std::string SafeFileName(std::string_view name);
// The longest file name most file systems take, in bytes.
inline constexpr size_t kMaxFileNameBytes = 255;
// SafeFileName(name) + suffix, as files have always been named, when that fits. An empty name
// takes `fallback` instead; a name too long for kMaxFileNameBytes is cut (at a character) and
// given a short hash of the whole name, so that it still names its own file on every start.
std::string SaveFileName(std::string_view name, std::string_view suffix, std::string_view fallback);
// A path for log lines, written as the other platforms write it.
inline std::string PathText(const std::filesystem::path& path) { return path.generic_string(); }

enum class SaveReadStatus { Missing, Unreadable, Read };

struct SaveFileBytes {
    SaveReadStatus status = SaveReadStatus::Missing;
    std::vector<uint8_t> bytes;
};

SaveFileBytes ReadSaveFileBytes(const std::filesystem::path& path);
bool WriteSaveFileBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// Deletes the file if it exists; a failure is logged.
void DeleteSaveFile(const std::filesystem::path& path);
// Logs the file as unreadable and keeps a copy of it as <file>.unreadable.
void LogUnreadable(const std::filesystem::path& path, std::string_view reason);

template <class T>
struct SaveRead {
    SaveReadStatus status = SaveReadStatus::Missing;
    T value{};
};

template <class T>
SaveRead<T> ReadSaveFile(const std::filesystem::path& path) {
    SaveFileBytes file = ReadSaveFileBytes(path);
    if (file.status != SaveReadStatus::Read) return {file.status, T{}};
    auto read = Engine::Nrbf::Deserialize<T>(file.bytes);
    if (!read.value) {
        LogUnreadable(path, read.error);
        return {SaveReadStatus::Unreadable, T{}};
    }
    return {SaveReadStatus::Read, std::move(*read.value)};
}

template <class T>
bool WriteSaveFile(const std::filesystem::path& path, const T& root) {
    return WriteSaveFileBytes(path, Engine::Nrbf::Serialize(root));
}

// A stream whose root is a single string (the scene history's file).
std::vector<uint8_t> SerializeStringRoot(std::string_view text);
// The root string, none when the root is something else; the error when the stream is bad.
struct StringRoot {
    bool readable = false;
    std::optional<std::string> text;
    std::string error;
};
StringRoot DeserializeStringRoot(std::span<const uint8_t> bytes);

}  // namespace Rovanter
