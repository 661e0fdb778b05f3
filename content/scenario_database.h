// The one component that owns the running scenario, from the moment the menu starts it until
// the player returns to the menu. Start-up: the built-in sessions, the update check against the
// platform, the scenario document (downloaded, or read back from the cache), then every file the
// scenario needs, streamed into the per-scenario cache folder P/<id> so that it plays offline.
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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/bar_loader.h"
#include "content/cache_names.h"
#include "content/common_asset.h"
#include "content/loot.h"
#include "content/scenario.h"
#include "content/scene_singleton.h"
#include "content/session.h"
#include "engine/core/routine.h"
#include "engine/net/download_handler.h"
#include "engine/net/http_client.h"
#include "engine/render/sprite.h"
#include "engine/serialization/nrbf_format.h"
#include "inventory/inventory.h"
#include "inventory/money.h"
#include "minigames/framework/popup.h"
#include "minigames/framework/template_initializer.h"
#include "progress/scenario_progress_context.h"
#include "progress/scene_history.h"
#include "progress/stage_map.h"

namespace Rovanter {

// The database is also what the progress records and the scene templates read the running
// scenario from: it registers itself as their source while it lives.
class ScenarioDataBase : public SceneSingleton<ScenarioDataBase>, public IScenarioProgressContext, public TemplateSource {
  public:
    enum class State : int32_t { None = 0, WaitingForSession = 1, LoadingAssets = 2, Running = 3 };

    struct SceneType {
        std::string type;
        std::string path;
        bool isArCoreOrArKit = false;
    };

    std::string jsonPlatformUrl;
    std::string jsonScenariosURL() const { return jsonPlatformUrl + "/api/scenario/"; }
    std::string lastUpdateURL() const { return jsonPlatformUrl + "/api/date/scenario/"; }
    std::string jsonCommonAssetsURL() const { return jsonPlatformUrl + "/api/common-assets/"; }
    std::string jsonLootURL() const { return jsonPlatformUrl + "/api/loots/"; }
    Engine::EventList<State, State> onStateChanged;
    std::vector<SceneType> sceneTypes;
    SceneType sceneMapType;
    // The shared records that outlive scene loads (the app may give its own before start-up).
    std::shared_ptr<StageMap> stageMap = std::make_shared<StageMap>();
    std::shared_ptr<SceneHistory> sceneHistory = std::make_shared<SceneHistory>();
    Engine::Ref<BarLoader> barLoader;
    std::shared_ptr<::Money> money = std::make_shared<::Money>();
    std::shared_ptr<Orvik::Inventory::Inventory> inventory = std::make_shared<Orvik::Inventory::Inventory>();
    int32_t scenarioId = 0;
    // The scene template whose common-asset keys are downloaded; without one, templateAssetsKeys.
    Engine::Ref<::TemplateInitializer> TemplateInitializer;
    std::vector<std::string> templateAssetsKeys;
    // Image keys first, then text keys; a key used twice is listed twice.
    std::vector<std::string> TemplateAssetsKeys() const;
    std::string ScenarioIdWithoutLanguage;
    Engine::SpritePtr CategoryItemSprite, CurrencySprite, DropdownSprite;
    CommonAssetList templateCommonAssetList;
    std::map<std::string, Engine::SpritePtr> DictionaryOfTemplateSprite;
    std::map<std::string, std::string> DictionaryOfTemplateText;
    // The granted loot fetched in this run, inside the scenes' loot lists.
    std::vector<Loot*> ListOfLootToLoad;
    bool DataHasBeenDowloaded = false;
    Engine::Ref<::InfoPopup> InfoPopup;
    std::string TextTitleInternetRequired, TextInternetRequired;
    std::string TextTitleNetworkError, TextNetworkError;
    bool networkErrorHasOccured = false;
    bool ForceUpdateJson = false;
    bool ParseFromFile = false;
    CommonAssetList downloadedCommonAssets;
    bool arAvailable = false;
    std::string authorization;

    // Properties.
    std::string scenariosFilePath() const;
    std::string downloadTimeFilePath() const;
    const Scenario* scenario() const { return _scenario.get(); }
    const Engine::Nrbf::DateTime& downloadDateTime() const { return _downloadDateTime; }
    const std::vector<Session>& sessions() const { return _sessions; }
    int32_t ScenarioId() const override { return scenarioId; }
    void SetScenarioId(int32_t id) { scenarioId = id; }
    State state() const { return _state; }
    Scene* CurrentScene() const override { return _currentScene; }
    Scenario* CurrentScenario() const { return _currentScenario.get(); }
    const CommonAssetList& CommonAssets() const { return _commonAssetList; }
    const LootList& Loots() const { return _lootList; }
    bool IsUpToDate() const { return _isUpToDate; }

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

    Engine::Routine ParseAllAssets();
    static CommonAsset* GetCommonAsset(const std::string& assetRefKey, std::vector<CommonAsset>& list);

    // Decoding downloaded bytes into the records (scenes decode their own pictures later).
    void UpdateSceneAsset(Asset& asset, std::span<const std::byte> bytes);
    void UpdateSceneAsset(CommonAsset& asset, std::span<const std::byte> bytes);
    void UpdateSceneAsset(Loot& loot, std::span<const std::byte> bytes);
    void UpdateSceneAsset(Asset& asset);
    void UpdateSceneAsset(CommonAsset& asset);
    void UpdateSceneAsset(Loot& loot);

    // What the progress records read.
    bool HasScenario() const override { return _scenario != nullptr; }
    std::string ScenarioName() const override { return _scenario && _scenario->name ? *_scenario->name : std::string(); }
    std::filesystem::path PersistentDataFolder() const override;
    void DestroyDataBase() override { DestroyScenarioDataBase(); }
    // Map scenes come with the scenario flow; until then there is no map to go back to.
    void GoToMapScene() override {}
    Engine::SpritePtr ScenarioDropdownSprite() const override { return DropdownSprite; }

    // What the scene templates read.
    const std::map<std::string, Engine::SpritePtr>* TemplateSprites() const override {
        return templateDictionariesMade_ ? &DictionaryOfTemplateSprite : nullptr;
    }
    const std::map<std::string, std::string>* TemplateTexts() const override {
        return templateDictionariesMade_ ? &DictionaryOfTemplateText : nullptr;
    }
    Scene* CurrentTemplateScene() override { return _currentScene; }
    const CommonAssetList* TemplateCommonAssets() const override { return &templateCommonAssetList; }
    std::shared_ptr<Orvik::Inventory::Inventory> SharedInventory() const override { return inventory; }
    std::shared_ptr<::Money> SharedMoney() const override { return money; }
    std::shared_ptr<SceneHistory> SharedSceneHistory() const override { return sceneHistory; }

  protected:
    void OnDestroy() override;
    // The database outlives the quit notification on purpose: scenes still reach it while the
    // application closes.
    void OnApplicationQuit() override {}

  private:
    Engine::HttpClient& Http();
    std::filesystem::path ScenarioFolder() const;
    bool InternetReachable();
    void SetState(State next);
    void Stop(std::string reason);

    Engine::Routine CheckForUpdates();
    Engine::Routine DownloadScenario();
    Engine::Routine LoadScenarioFromCache();
    Engine::Routine WaitForSessionState();
    Engine::Routine DownloadAllAssets();
    Engine::Routine DownloadCommonAssetsDocument();
    Engine::Routine DownloadLootDocument();
    Engine::Routine DownloadTemplateAssets();
    Engine::Routine DownloadScenarioAssets();
    Engine::Routine DownloadSceneAssets(Scene& scene);
    Engine::Routine DownloadSceneLoot(Scene& scene);
    Engine::Routine DownloadAsset(std::string scenarioName, CacheFolder folder, Asset& a);
    Engine::Routine DownloadAsset(std::string scenarioName, CacheFolder folder, CommonAsset& c);
    Engine::Routine DownloadLoot(std::string scenarioName, CacheFolder folder, Loot& l);
    // Streams one file into the cache; false (after the network-error handling) on failure.
    Engine::Routine FetchFile(std::string key, std::optional<std::string> platformPath,
                              std::optional<std::filesystem::path> target, Engine::HttpRequest& out,
                              bool& ok);
    std::optional<std::filesystem::path> CachePath(const CacheFolder& folder,
                                                   const std::optional<std::string>& key) const;
    void AdvanceBar();

    void LoadTemplateAsset();
    void LoadAllLocalAssets();
    void EndInit();
    void SaveCacheFiles();
    void OnNetworkError(const std::string& what);
    void RemoveCachedContent();
    std::vector<std::string> SceneFolderNames() const;
    void RecordAssetFolders();

    // Wiring points of the scenario-flow issue (EndInit after state Running) and of the
    // scenario events (the success and failure listeners).
    void AddScenarioEventListeners();
    void RemoveScenarioEventListeners();
    void ContinueEndInit();
    void MakeTemplateDictionaries();
    void OnSceneSucceeded();
    void OnSceneFailed();

    // One record: the download writes local paths into the scenario being played, and the
    // cache file saves `scenario`.
    std::shared_ptr<Scenario> _scenario;
    Engine::Nrbf::DateTime _downloadDateTime;
    std::vector<Session> _sessions;
    std::shared_ptr<Scenario> _currentScenario;
    Scene* _currentScene = nullptr;
    Scene mapScene;
    std::optional<Session> _currentSession;
    CommonAssetList _commonAssetList;
    LootList _lootList;
    bool _isUpToDate = false;
    State _state = State::None;
    std::string stopReason_;
    bool templateDictionariesMade_ = false;
    std::uint64_t succeededListener_ = 0, failedListener_ = 0;
};

}  // namespace Rovanter
