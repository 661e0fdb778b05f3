// The one component that owns the running scenario, from the moment the menu starts it until
// the player returns to the menu. It keeps the names callers know and delegates each job to
// one part:
//   ScenarioDownloader  sessions, update check, documents, files streamed to the cache, the bar
//   ScenarioCache       the cache folder P/<id>, its complete-cache files, its removal
//   ScenarioContent     decoded content: template list and dictionaries, icons, pictures
//   RunningScenario     the scenario being played and where the player is
//   ScenarioFlow        navigation after a scene reports its result
// What the layers above do at the end of start-up (inventory, progress records, money, the
// scenario events) comes from the world's EndOfStartUp service, composed by the player.
//
// The menu (or a tool) starts a scenario like this:
//   auto* db = Rovanter::ScenarioDataBase::Instance();
//   db->jsonPlatformUrl = settings.platformBase;
//   db->authorization = settings.AuthorizationHeaderValue();
//   db->scenarioId = id; db->ScenarioIdWithoutLanguage = std::to_string(id);
//   db->StartInit();
// and watches `onStateChanged` (Running: the scenario is ready) or StartupStopped().
//
// A failed request never leaves a cache that looks complete: the download time is removed with
// the cached files, so the next start downloads again; the player's progress files beside them
// are never touched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/running_scenario.h"
#include "content/scenario_cache.h"
#include "content/scenario_content.h"
#include "content/scenario_downloader.h"
#include "content/scenario_flow.h"
#include "content/scenario_settings.h"
#include "content/scene_singleton.h"
#include "engine/core/routine.h"

namespace Rovanter {

class ScenarioDataBase : public SceneSingleton<ScenarioDataBase>, public ScenarioDataBaseSettings, private DownloaderHost {
  public:
    enum class State : int32_t { None = 0, WaitingForSession = 1, LoadingAssets = 2, Running = 3 };

    using SceneType = Rovanter::SceneType;

    ScenarioDataBase();
    ~ScenarioDataBase() override;

    Engine::EventList<State, State> onStateChanged;
    std::vector<SceneType> sceneTypes;
    SceneType sceneMapType;

    // The parts.
    ScenarioDownloader& Downloader() { return *downloader_; }
    const ScenarioDownloader& Downloader() const { return *downloader_; }
    ScenarioCache& Cache() { return *cache_; }
    const ScenarioCache& Cache() const { return *cache_; }
    ScenarioContent& Content() { return content_; }
    const ScenarioContent& Content() const { return content_; }
    RunningScenario& Running() { return running_; }
    const RunningScenario& Running() const { return running_; }
    ScenarioFlow& Flow() { return *flow_; }
    const ScenarioFlow& Flow() const { return *flow_; }

    // Properties.
    std::string scenariosFilePath() const { return cache_->scenariosFilePath(); }
    std::string downloadTimeFilePath() const { return cache_->downloadTimeFilePath(); }
    std::filesystem::path PersistentDataFolder() const { return cache_->PersistentDataFolder(); }
    const Scenario* scenario() const { return running_.scenario.get(); }
    const Engine::Nrbf::DateTime& downloadDateTime() const { return downloader_->_downloadDateTime; }
    const std::vector<Session>& sessions() const { return running_.sessions; }
    int32_t ScenarioId() const { return scenarioId; }
    void SetScenarioId(int32_t id) { scenarioId = id; }
    State state() const { return _state; }
    const Scene* CurrentScene() const { return running_.CurrentScene(); }
    Scenario* CurrentScenario() const { return running_.current.get(); }
    const CommonAssetList& CommonAssets() const { return content_._commonAssetList; }
    const LootList& Loots() const { return content_._lootList; }
    bool IsUpToDate() const { return downloader_->_isUpToDate; }
    bool DataHasBeenDowloaded() const { return downloader_->DataHasBeenDowloaded; }
    bool networkErrorHasOccured() const { return downloader_->networkErrorHasOccured; }
    const std::vector<LootPlace>& ListOfLootToLoad() const { return downloader_->ListOfLootToLoad; }
    const CommonAssetList& templateCommonAssetList() const { return content_.templateCommonAssetList; }
    const CommonAssetList& downloadedCommonAssets() const { return content_.downloadedCommonAssets; }
    // None until the end of start-up has made them.
    const std::map<std::string, Engine::SpritePtr>* TemplateSprites() const {
        return content_.TemplateDictionariesMade() ? &content_.DictionaryOfTemplateSprite : nullptr;
    }
    const std::map<std::string, std::string>* TemplateTexts() const {
        return content_.TemplateDictionariesMade() ? &content_.DictionaryOfTemplateText : nullptr;
    }

    // Why start-up went no further (network error, internet required, unreadable cache, bad
    // document); empty while it runs or once it has finished.
    bool StartupStopped() const { return !stopReason_.empty(); }
    const std::string& StartupStopReason() const { return stopReason_; }

    void Init() override;
    bool IsDontDestroyOnLoad() const override { return true; }

    void StartInit();
    void JoinSession();
    void InitScenarioWithWebGL(const std::string& scenarioJson);
    void InitCommonAssetsWithWebGL(const std::string& commonAssetsJson);
    void InitLootWithWebGL(const std::string& lootJson);
    void ParseDataWithWebGL();
    Asset* GetScenarioAssets(const std::string& key);
    void DestroyScenarioDataBase();

    Engine::Routine ParseAllAssets() { return downloader_->ParseAllAssets(); }
    static CommonAsset* GetCommonAsset(const std::string& assetRefKey, std::vector<CommonAsset>& list) {
        return ScenarioContent::GetCommonAsset(assetRefKey, list);
    }

    // Decoding downloaded bytes into the records (scenes decode their own pictures later).
    static void UpdateSceneAsset(Asset& asset, std::span<const std::byte> bytes) { ScenarioContent::UpdateSceneAsset(asset, bytes); }
    static void UpdateSceneAsset(CommonAsset& asset, std::span<const std::byte> bytes) { ScenarioContent::UpdateSceneAsset(asset, bytes); }
    static void UpdateSceneAsset(Loot& loot, std::span<const std::byte> bytes) { ScenarioContent::UpdateSceneAsset(loot, bytes); }
    static void UpdateSceneAsset(Asset& asset) { ScenarioContent::UpdateSceneAsset(asset); }
    static void UpdateSceneAsset(CommonAsset& asset) { ScenarioContent::UpdateSceneAsset(asset); }
    static void UpdateSceneAsset(Loot& loot) { ScenarioContent::UpdateSceneAsset(loot); }

    // Navigation (listeners of the scenario events, and the map request of the records).
    void OnSceneSucceeded() { flow_->OnSceneSucceeded(); }
    void OnSceneFailed() { flow_->OnSceneFailed(); }
    void GoToMapScene() { flow_->GoToMapScene(); }
    void GoToStageMapZero() { flow_->GoToStageMapZero(); }
    void UserDeniedArInstallation() { flow_->UserDeniedArInstallation(); }
    const Scene* FindScene(const std::string& key) const { return flow_->FindScene(key); }
    const SceneType* GetSceneType(const Scene& scene) const { return flow_->GetSceneType(scene); }

  protected:
    void OnDestroy() override;
    // The database outlives the quit notification on purpose: scenes still reach it while the
    // application closes.
    void OnApplicationQuit() override {}

  private:
    void SetState(State next);
    void EndInit();

    // DownloaderHost
    bool IsWaitingForSession() const override { return _state == State::WaitingForSession; }
    void OnScenarioReady() override { JoinSession(); }
    void OnAssetsReady() override {
        if (!IsInit()) EndInit();
    }
    void Stop(std::string reason) override;
    bool Stopped() const override { return StartupStopped(); }
    void Run(Engine::Routine routine) override { StartRoutine(std::move(routine)); }

    RunningScenario running_;
    ScenarioContent content_;
    std::unique_ptr<ScenarioCache> cache_;
    std::unique_ptr<ScenarioDownloader> downloader_;
    std::unique_ptr<ScenarioFlow> flow_;
    State _state = State::None;
    std::string stopReason_;
};

}  // namespace Rovanter
