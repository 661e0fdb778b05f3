#include "content/cache_names.h"

#include <array>

namespace Rovanter {
namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr char kEscapeMark = '%';

bool IsPlainChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// Progress save files share P/id, named after the scenario ("<name>_StageMap", ...).
bool LooksLikeProgressFile(std::string_view key) {
    constexpr std::array<std::string_view, 4> suffixes = {"_StageMap", "_SceneHistory", "_Inventory",
                                                          "_Money"};
    for (auto suffix : suffixes)
        if (key.ends_with(suffix)) return true;
    return false;
}

bool IsReserved(std::string_view key, CacheFolderKind folder) {
    switch (folder) {
        case CacheFolderKind::ScenarioFolder:
            return key == kUsersDataFile || key == kDownloadTimeFile || key == kCommonAssetsFolder ||
                   key == kScenarioAssetsFolder || key == kAssetFoldersFile || LooksLikeProgressFile(key);
        case CacheFolderKind::CommonAssets:
            return key == kTemplateListFile;
        case CacheFolderKind::SceneFolder:
            return key == kLootFolder;
        case CacheFolderKind::Plain:
            return false;
    }
    return false;
}

// Plain names never start with the escape mark and escaped names always do, and escaping is
// one-to-one, so no two keys share a name. Dots are escaped too: an escaped name is never "."
// or "..", and a leading dot (hidden and temporary files) cannot be produced.
bool IsPlain(std::string_view key) {
    if (key.empty() || key.front() == '.' || key.size() > kMaxNameBytes) return false;
    for (unsigned char c : key)
        if (!IsPlainChar(c)) return false;
    return true;
}

std::string Escape(std::string_view key) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out(1, kEscapeMark);
    for (unsigned char c : key) {
        if (IsPlainChar(c) && c != '.') {
            out += static_cast<char>(c);
        } else {
            out += kEscapeMark;
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> CacheFileName(std::string_view key, CacheFolderKind folder) {
    if (IsPlain(key) && !IsReserved(key, folder)) return std::string(key);
    std::string escaped = Escape(key);
    if (escaped.size() > kMaxNameBytes) return std::nullopt;
    return escaped;
}

CacheFolder ScenarioAssetsCacheFolder() {
    return {std::string(kScenarioAssetsFolder), CacheFolderKind::Plain};
}
CacheFolder CommonAssetsCacheFolder() {
    return {std::string(kCommonAssetsFolder), CacheFolderKind::CommonAssets};
}

std::optional<CacheFolder> SceneCacheFolder(std::string_view sceneKey) {
    auto name = CacheFileName(sceneKey, CacheFolderKind::ScenarioFolder);
    if (!name) return std::nullopt;
    return CacheFolder{*name, CacheFolderKind::SceneFolder};
}

}  // namespace Rovanter
