#include "progress/save_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/atomic_file.h"
#include "engine/serialization/nrbf_reader.h"
#include "engine/serialization/nrbf_writer.h"
#include "progress/scenario_progress_context.h"

namespace Rovanter {

namespace fs = std::filesystem;

std::string SafeFileName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    return safe;
}

std::string SaveFileName(std::string_view name, std::string_view suffix, std::string_view fallback) {
    std::string base = SafeFileName(name);
    if (base.empty()) base = SafeFileName(fallback);
    if (base.size() + suffix.size() <= kMaxFileNameBytes) return base + std::string(suffix);
    // FNV-1a of the whole name: two long names that share their beginning keep two files, and
    // the same name finds its file again on every start and every machine.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    char tag[10];
    std::snprintf(tag, sizeof tag, "-%08x", hash);
    size_t keep = kMaxFileNameBytes - suffix.size() - 9;
    // Never cut a UTF-8 character in two.
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    return base.substr(0, keep) + tag + std::string(suffix);
}

std::optional<fs::path> ScenarioSaveFilePath(std::string_view suffix) {
    IScenarioProgressContext* context = IScenarioProgressContext::Current();
    if (!context || !context->HasScenario()) {
        Engine::Log::Error("No scenario is running: its save file cannot be used");
        return std::nullopt;
    }
    return context->PersistentDataFolder() / std::to_string(context->ScenarioId()) /
           SaveFileName(context->ScenarioName(), suffix, "scenario-" + std::to_string(context->ScenarioId()));
}

void LogUnreadable(const fs::path& path, std::string_view reason) {
    Engine::Log::Error("Save file " + PathText(path) + " cannot be read, it is ignored: " + std::string(reason));
    // The next save replaces the file, and the start of a scenario saves on its own; a copy
    // keeps what another version wrote for that version to read back.
    fs::path kept = path;
    kept += ".unreadable";
    std::error_code ec;
    fs::copy_file(path, kept, fs::copy_options::overwrite_existing, ec);
    if (ec) Engine::Log::Error("Save file " + PathText(path) + " could not be kept aside: " + ec.message());
}

SaveFileBytes ReadSaveFileBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogUnreadable(path, "it cannot be opened");
        return {SaveReadStatus::Unreadable, {}};
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        LogUnreadable(path, "reading failed");
        return {SaveReadStatus::Unreadable, {}};
    }
    return {SaveReadStatus::Read, std::move(bytes)};
}

bool WriteSaveFileBytes(const fs::path& path, std::span<const uint8_t> bytes) {
    auto written = Engine::WriteFileAtomically(path, std::as_bytes(bytes));
    if (!written) Engine::Log::Error("Save file " + PathText(path) + " could not be written: " + written.error);
    return written.ok;
}

void DeleteSaveFile(const fs::path& path) {
    std::error_code ec;
    if (fs::remove(path, ec); ec) Engine::Log::Error("Save file " + PathText(path) + " could not be deleted: " + ec.message());
}

std::vector<uint8_t> SerializeStringRoot(std::string_view text) {
    Engine::Nrbf::Writer w;
    w.Header(1);  // the string takes the first id, so it is the root
    w.String(text);
    w.Finish();
    return w.Take();
}

StringRoot DeserializeStringRoot(std::span<const uint8_t> bytes) {
    StringRoot result;
    Engine::Nrbf::ReadResult read = Engine::Nrbf::ReadDocument(bytes);
    if (!read.document) {
        result.error = std::move(read.error);
        return result;
    }
    result.readable = true;
    // Strings are values of the graph, not objects: a string root is read as text.
    const Engine::Nrbf::Value& root = read.document->root;
    if (root.IsString()) result.text = std::string(read.document->Text(root));
    return result;
}

}  // namespace Rovanter
