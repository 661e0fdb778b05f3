/*
 * Manages a scenario's cache folder: builds its paths, saves its record files, and keeps the old
 * version in a sibling folder while an update runs. The download time file marks a complete cache,
 * so it is written last, set aside last and removed first. After SetAsidePreviousVersion,
 * SaveCacheFiles drops the old version once both record files are written, while
 * RestorePreviousVersion clears the new content and moves the old back. Removal relies on scene
 * folder names gathered from scenarios and from the list that RecordAssetFolders keeps.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "content/cache_io.h"
#include "content/cache_update.h"
#include "content/scenario_cache.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace Rovanter {

using Engine::Log::Error;
using Engine::Log::Info;

std::filesystem::path ScenarioCache::PersistentDataFolder() const {
    return Engine::PlatformServices::Of(world_).persistentData->Path();
}

std::filesystem::path ScenarioCache::ScenarioFolder() const {
    return PersistentDataFolder() / std::to_string(settings_.scenarioId);
}

std::string ScenarioCache::scenariosFilePath() const { return (ScenarioFolder() / kUsersDataFile).string(); }

std::string ScenarioCache::downloadTimeFilePath() const { return (ScenarioFolder() / kDownloadTimeFile).string(); }

std::filesystem::path ScenarioCache::TemplateListPath() const {
    return ScenarioFolder() / kCommonAssetsFolder / kTemplateListFile;
}

std::optional<std::filesystem::path> ScenarioCache::CachePath(const CacheFolder& folder,
                                                              const std::optional<std::string>& key) const {
    // A missing key is named like an empty one, which CacheFileName escapes to the lone mark "%".
    // There is no path only when the escaped name would be longer than 255 bytes.
    auto name = CacheFileName(key.value_or(""), folder.fileKind);
    if (!name) return std::nullopt;
    return ScenarioFolder() / folder.name / *name;
}

void ScenarioCache::SaveCacheFiles(const Scenario* scenario, const Engine::Nrbf::DateTime& downloadTime) const {
    Info("SaveScenarios @ path : " + scenariosFilePath());
    std::error_code ec;
    std::filesystem::create_directories(ScenarioFolder(), ec);
    if (!scenario) {
        Error("SaveScenarios: no scenario to save");
        return;
    }
    // The scenario goes first: if its write fails, the return comes before a download time could
    // vouch for it, and before the version set aside is dropped.
    if (auto written = WriteRecordFile(scenariosFilePath(), *scenario); !written) {
        Error("SaveScenarios: " + written.error);
        return;
    }
    if (auto written = WriteRecordFile(downloadTimeFilePath(), downloadTime); !written) {
        Error("SaveScenarios: " + written.error);
        return;
    }
    // The new version is complete and saved: the one set aside for it is no longer needed.
    DropPreviousVersion(*this);
}

// Lies beside the scenario folder, not in it, so RemoveCachedContent does not reach it: scenario 7
// gives "7.previous".
std::filesystem::path PreviousVersionFolder(const ScenarioCache& cache) {
    return cache.PersistentDataFolder() / (cache.ScenarioFolder().filename().string() + ".previous");
}

bool HasPreviousVersion(const ScenarioCache& cache) {
    std::error_code ec;
    // The status is taken without following links, so a link of that name does not count as a
    // previous version.
    return std::filesystem::is_directory(std::filesystem::symlink_status(PreviousVersionFolder(cache), ec));
}

bool SetAsidePreviousVersion(const ScenarioCache& cache) {
    std::error_code ec;
    const auto root = cache.ScenarioFolder();
    // A version already set aside is kept, not replaced by what a later attempt left in the
    // folder. Without a download time file there is no complete version worth keeping. False
    // therefore also means that nothing was moved, not only that a move failed.
    if (HasPreviousVersion(cache) || !std::filesystem::is_regular_file(root / kDownloadTimeFile, ec)) return false;
    const auto aside = PreviousVersionFolder(cache);
    std::filesystem::create_directories(aside, ec);
    if (ec) {
        Error("[Update] cannot make " + aside.string() + ": " + ec.message());
        return false;
    }
    // Every folder of P/id is cache content (progress is kept in files), and the cache files;
    // the download time last: until it has moved, P/id still says it is complete.
    std::vector<std::filesystem::path> names;
    // The names are collected before anything is renamed, because an iterator may or may not
    // notice entries that leave its directory during the walk.
    for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) names.push_back(it->path().filename());
    for (std::string_view name : {kUsersDataFile, kAssetFoldersFile, kDownloadTimeFile}) names.emplace_back(name);
    for (const auto& name : names) {
        const auto from = root / name;
        std::error_code exists;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, exists))) continue;
        std::filesystem::rename(from, aside / name, ec);
        if (ec) {
            Error("[Update] cannot set " + from.string() + " aside: " + ec.message());
            RestorePreviousVersion(cache, {});
            return false;
        }
    }
    Info("[Update] the previous version is kept in " + aside.string() + " until the update is complete");
    return true;
}

bool RestorePreviousVersion(const ScenarioCache& cache, std::vector<const Scenario*> scenarios) {
    if (!HasPreviousVersion(cache)) return false;
    const auto root = cache.ScenarioFolder();
    const auto aside = PreviousVersionFolder(cache);
    std::error_code ec;
    // What the update had written: the new version's names may differ from the old one's.
    cache.RemoveCachedContent(std::move(scenarios));
    std::filesystem::create_directories(root, ec);
    for (auto it = std::filesystem::directory_iterator(aside, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const auto to = root / it->path().filename();
        std::error_code moveError;
        // A rename cannot replace a folder that still has content, so whatever holds the name is
        // removed first.
        std::filesystem::remove_all(to, moveError);
        std::filesystem::rename(it->path(), to, moveError);
        if (moveError) Error("[Update] cannot restore " + to.string() + ": " + moveError.message());
    }
    std::filesystem::remove_all(aside, ec);
    Info("[Update] the previous version is back in " + root.string());
    return true;
}

void DropPreviousVersion(const ScenarioCache& cache) {
    std::error_code ec;
    if (HasPreviousVersion(cache)) std::filesystem::remove_all(PreviousVersionFolder(cache), ec);
}

// The names AtomicFileWriter gives its temporary files: "." + the file's name + ".tmp-" and six
// characters.
bool IsInterruptedWrite(const std::string& name) {
    constexpr std::string_view kMark = ".tmp-";
    // The shortest match has 13 characters: the dot, one character of a name, the five of the mark
    // and six more. In ".a.tmp-Ab12Cd" the mark is then expected at 13 - 6 - 5 = 2.
    if (name.size() < 1 + 1 + kMark.size() + 6 || name.front() != '.') return false;
    return name.compare(name.size() - 6 - kMark.size(), kMark.size(), kMark) == 0;
}

// Goes by name alone, so a temporary file of a write still under way would be removed too: call it
// only while nothing is being written to this folder. Returns how many files were really removed.
std::size_t ScenarioCache::SweepInterruptedWrites() const {
    std::error_code ec;
    const auto root = ScenarioFolder();
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(root, ec))) return 0;
    std::size_t removed = 0;
    // Links are not followed: nothing outside P/id is touched.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file looks through a link at its target, so links need the separate test to
        // be left alone.
        if (!it->is_regular_file(ec) || it->is_symlink(ec) || !IsInterruptedWrite(it->path().filename().string()))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) {
            Info("[StartInit] removed an interrupted write: " + it->path().string());
            ++removed;
        }
    }
    return removed;
}

// Leaves the rest of the content on disk, but without this file SetAsidePreviousVersion no longer
// finds a complete version to keep.
void ScenarioCache::ForgetDownloadTime() const {
    std::error_code ec;
    std::filesystem::remove(downloadTimeFilePath(), ec);
}

namespace {

// Names read from the list become folders that RemoveCachedContent deletes with all they hold, so
// a line that could point at the scenario folder itself, its parent or a deeper path is rejected.
bool IsFolderName(const std::string& name) {
    // The explicit length 3 keeps the zero byte among the characters searched for; without it the
    // string would end after the backslash.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::set<std::string> RecordedFolders(const std::filesystem::path& file) {
    std::set<std::string> names;
    std::ifstream in(file);
    // A list that does not exist leaves the stream failed, so the loop never runs and the set
    // stays empty.
    for (std::string line; std::getline(in, line);)
        if (IsFolderName(line)) names.insert(line);
    return names;
}

}  // namespace

void ScenarioCache::RecordAssetFolders(std::vector<const Scenario*> scenarios) const {
    auto file = ScenarioFolder() / kAssetFoldersFile;
    // Earlier names are read back and written again, so the list only grows until
    // RemoveCachedContent deletes it. The set keeps a name shared by several downloads to a single
    // line.
    std::set<std::string> names = RecordedFolders(file);
    for (std::string& name : SceneFolderNames(scenarios)) names.insert(std::move(name));
    std::ostringstream text;
    for (const std::string& name : names) text << name << "\n";
    if (auto written = Engine::WriteFileAtomically(file, text.str()); !written)
        Error("[DownloadAllAssets] " + written.error);
}

// Scene folders that this cache may hold: those of the given scenarios (the one being fetched,
// the one cached before it: an update may have renamed scenes), of the cached file, and those
// recorded by earlier downloads.
std::vector<std::string> ScenarioCache::SceneFolderNames(const std::vector<const Scenario*>& scenarios) const {
    std::set<std::string> names;
    // Keys go through SceneCacheFolder to get the name used on disk rather than the raw key. A key
    // without a possible name is skipped, as it has no folder.
    auto add = [&](const Scenario& scenario) {
        for (const Stage& stage : scenario.stages)
            for (const Scene& scene : stage.scenes)
                if (auto folder = SceneCacheFolder(scene.key.value_or(""))) names.insert(folder->name);
    };
    for (const Scenario* scenario : scenarios)
        if (scenario) add(*scenario);
    // A cached file that is missing or unreadable adds nothing; the recorded names below then
    // still cover its folders.
    if (auto cached = ReadRecordFile<Scenario>(scenariosFilePath()); cached.value) add(*cached.value);
    names.merge(RecordedFolders(ScenarioFolder() / kAssetFoldersFile));
    return {names.begin(), names.end()};
}

void ScenarioCache::RemoveCachedContent(std::vector<const Scenario*> scenarios) const {
    const auto root = ScenarioFolder();
    // Must come before the removals: the names are partly read from the users data file and the
    // folder list, which are both deleted below.
    std::vector<std::string> folders = SceneFolderNames(scenarios);
    folders.emplace_back(kCommonAssetsFolder);
    folders.emplace_back(kScenarioAssetsFolder);
    std::error_code ec;
    // Removed first, so that a removal cut short does not leave a cache that still looks complete.
    std::filesystem::remove(root / kDownloadTimeFile, ec);
    std::filesystem::remove(root / kUsersDataFile, ec);
    for (const std::string& name : folders) {
        auto folder = root / name;
        // Folder names never equal a progress file's, and a link is not followed out of P/id.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)))
            std::filesystem::remove_all(folder, ec);
    }
    // Removed last: if the work stops earlier, the next call can still learn from it which folders
    // remain.
    std::filesystem::remove(root / kAssetFoldersFile, ec);
}

}  // namespace Rovanter
