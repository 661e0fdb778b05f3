// Start-up's network and cache reading, in strict sequence: the update check, the scenario
// document (from the platform or the cache file), the common-assets and loot documents, then
// every file the scenario needs streamed into the cache while the loading bar advances; or,
// when the cache is current, the template list and the loot pictures read back from it.
// The database owns the downloader and runs its routines; the downloader tells it, through
// DownloaderHost, when the scenario is there and when the files are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/running_scenario.h"
#include "content/scenario_cache.h"
#include "content/scenario_content.h"
#include "content/scenario_settings.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/serialization/nrbf_format.h"

namespace Rovanter {

class DownloaderHost {
  public:
    virtual ~DownloaderHost() = default;
    virtual bool IsWaitingForSession() const = 0;
    // The scenario record is there: join the session.
    virtual void OnScenarioReady() = 0;
    // Every file is in place (or read back): the end of start-up, unless it already ran.
    virtual void OnAssetsReady() = 0;
    virtual void Stop(std::string reason) = 0;
    virtual bool Stopped() const = 0;
    virtual void Run(Engine::Routine routine) = 0;
};

class ScenarioDownloader {
  public:
    ScenarioDownloader(Engine::World& world, const ScenarioDataBaseSettings& settings, const ScenarioCache& cache,
                       ScenarioContent& content, RunningScenario& running, DownloaderHost& host)
        : world_(world), settings_(settings), cache_(cache), content_(content), running_(running), host_(host) {}

    Engine::Nrbf::DateTime _downloadDateTime;
    bool _isUpToDate = false;
    bool networkErrorHasOccured = false;
    bool DataHasBeenDowloaded = false;
    // The granted loot fetched in this run, by its place in the scenes' loot lists.
    std::vector<LootPlace> ListOfLootToLoad;

    Engine::Routine CheckForUpdates();
    Engine::Routine DownloadAllAssets();
    Engine::Routine ParseAllAssets();
    void LoadAllLocalAssets();
    // The loot pictures fetched in this run (the end of start-up decodes them).
    void DecodeFetchedLoot();
    void OnNetworkError(const std::string& what);

  private:
    Engine::HttpClient& Http();
    bool InternetReachable();
    void AdvanceBar();

    Engine::Routine WaitForSessionState();
    Engine::Routine DownloadScenario();
    Engine::Routine LoadScenarioFromCache();
    Engine::Routine DownloadCommonAssetsDocument();
    Engine::Routine DownloadLootDocument();
    Engine::Routine DownloadTemplateAssets();
    Engine::Routine DownloadScenarioAssets();
    Engine::Routine DownloadSceneAssets(std::size_t stage, std::size_t scene);
    Engine::Routine DownloadSceneLoot(std::size_t stage, std::size_t scene);
    Engine::Routine DownloadAsset(std::string scenarioName, CacheFolder folder, Asset& a);
    Engine::Routine DownloadAsset(std::string scenarioName, CacheFolder folder, CommonAsset& c);
    Engine::Routine DownloadLoot(std::string scenarioName, CacheFolder folder, Loot& l);
    // Streams one file into the cache; false (after the network-error handling) on failure.
    Engine::Routine FetchFile(std::string key, std::optional<std::string> platformPath,
                              std::optional<std::filesystem::path> target, Engine::HttpRequest& out, bool& ok);
    void LoadTemplateAsset();
    void DownloadDamagedCacheAgain(const std::string& file, const std::string& error);

    Engine::World& world_;
    const ScenarioDataBaseSettings& settings_;
    const ScenarioCache& cache_;
    ScenarioContent& content_;
    RunningScenario& running_;
    DownloaderHost& host_;
};

}  // namespace Rovanter
