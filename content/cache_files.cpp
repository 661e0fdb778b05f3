// The end of start-up's cache files, and what a failed request does to the cache: the cached
// scenario content goes, the player's progress files beside it stay byte for byte.
#include <fstream>
#include <set>
#include <sstream>

#include "content/cache_io.h"
#include "content/scenario_database.h"
#include "engine/core/log.h"

namespace Rovanter {

using Engine::Log::Error;
using Engine::Log::Info;

void ScenarioDataBase::SaveCacheFiles() {
    Info("SaveScenarios @ path : " + scenariosFilePath());
    std::error_code ec;
    std::filesystem::create_directories(ScenarioFolder(), ec);
    if (!_scenario) {
        Error("SaveScenarios: no scenario to save");
        return;
    }
    // The download time says "the cache is complete": it is written only after the scenario.
    if (auto written = WriteRecordFile(scenariosFilePath(), *_scenario); !written) {
        Error("SaveScenarios: " + written.error);
        return;
    }
    if (auto written = WriteRecordFile(downloadTimeFilePath(), _downloadDateTime); !written)
        Error("SaveScenarios: " + written.error);
}

void ScenarioDataBase::EndInit() {
    Info("End Init");
    SaveCacheFiles();
    SceneSingleton<ScenarioDataBase>::Init();
    AddScenarioEventListeners();
    SetState(State::Running);
    ContinueEndInit();
}

void ScenarioDataBase::OnNetworkError(const std::string& what) {
    Error("[NetworkError] " + what);
    networkErrorHasOccured = true;
    if (InfoPopup) InfoPopup->DisplayInfoPopup(TextTitleNetworkError, TextNetworkError);
    downloadedCommonAssets.values.clear();
    if (barLoader) barLoader->ResetSlider();
    RemoveCachedContent();
    Stop("network error: " + what);
}

namespace {

bool IsFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::set<std::string> RecordedFolders(const std::filesystem::path& file) {
    std::set<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (IsFolderName(line)) names.insert(line);
    return names;
}

}  // namespace

void ScenarioDataBase::RecordAssetFolders() {
    auto file = ScenarioFolder() / kAssetFoldersFile;
    std::set<std::string> names = RecordedFolders(file);
    for (std::string& name : SceneFolderNames()) names.insert(std::move(name));
    std::ostringstream text;
    for (const std::string& name : names) text << name << "\n";
    if (auto written = Engine::WriteFileAtomically(file, text.str()); !written)
        Error("[DownloadAllAssets] " + written.error);
}

// Scene folders that this cache may hold: those of the scenario being fetched and those of the
// scenario cached before it (an update may have renamed scenes).
std::vector<std::string> ScenarioDataBase::SceneFolderNames() const {
    std::set<std::string> names;
    auto add = [&](const Scenario& scenario) {
        for (const Stage& stage : scenario.stages)
            for (const Scene& scene : stage.scenes)
                if (auto folder = SceneCacheFolder(scene.key.value_or(""))) names.insert(folder->name);
    };
    if (_currentScenario) add(*_currentScenario);
    if (_scenario) add(*_scenario);
    if (auto cached = ReadRecordFile<Scenario>(scenariosFilePath()); cached.value) add(*cached.value);
    names.merge(RecordedFolders(ScenarioFolder() / kAssetFoldersFile));
    return {names.begin(), names.end()};
}

void ScenarioDataBase::RemoveCachedContent() {
    const auto root = ScenarioFolder();
    std::vector<std::string> folders = SceneFolderNames();
    folders.emplace_back(kCommonAssetsFolder);
    folders.emplace_back(kScenarioAssetsFolder);
    std::error_code ec;
    std::filesystem::remove(root / kDownloadTimeFile, ec);
    std::filesystem::remove(root / kUsersDataFile, ec);
    for (const std::string& name : folders) {
        auto folder = root / name;
        // Folder names never equal a progress file's, and a link is not followed out of P/id.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)))
            std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::remove(root / kAssetFoldersFile, ec);
}

}  // namespace Rovanter
