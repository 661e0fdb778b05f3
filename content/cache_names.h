// File and folder names of the asset cache. Keys come from the platform and become names under
// P/<scenario id>; a key must never reach outside that folder nor land on a file of another
// kind (a cache file, a progress save file, the loot folder). A key that is already a plain
// name is kept as it is, so the cache stays readable; any other key is escaped into a name of
// its own. The mapping is stable across runs and never gives two keys the same name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Rovanter {

enum class CacheFolderKind {
    ScenarioFolder,  // P/id itself: scene folders live beside the cache and progress files
    CommonAssets,    // P/id/commonassets, which also holds the template list file
    SceneFolder,     // P/id/<scene>, which also holds the loot folder
    Plain,           // P/id/scenario, P/id/<scene>/loot
};

// Where a downloaded file goes: a folder of P/id (already a safe name) and the names it holds.
struct CacheFolder {
    std::string name;
    CacheFolderKind fileKind = CacheFolderKind::Plain;
};

// None when no safe name exists (the escaped key would be longer than a file name may be).
std::optional<std::string> CacheFileName(std::string_view key, CacheFolderKind folder);

inline constexpr std::string_view kUsersDataFile = "usersData.orvik";
inline constexpr std::string_view kDownloadTimeFile = "downloadTime.orvik";
inline constexpr std::string_view kCommonAssetsFolder = "commonassets";
inline constexpr std::string_view kScenarioAssetsFolder = "scenario";
inline constexpr std::string_view kLootFolder = "loot";
inline constexpr std::string_view kTemplateListFile = "TemplateCommonAssetSaveFile";
// The scene folders a download created, so that they can be removed even when the cached
// scenario that names them can no longer be read.
inline constexpr std::string_view kAssetFoldersFile = "assetFolders";

CacheFolder ScenarioAssetsCacheFolder();
CacheFolder CommonAssetsCacheFolder();
// None when the scene key has no safe name.
std::optional<CacheFolder> SceneCacheFolder(std::string_view sceneKey);

}  // namespace Rovanter
