// The download run: the common-assets and loot documents, then every file of the scenario in
// strict sequence (template pictures, scenario assets, scene assets with their shared common
// assets, granted loot), each streamed into the cache while the loading bar advances.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/asset_url.h"
#include "content/cache_io.h"
#include "content/date_time.h"
#include "content/scenario_database.h"
#include "engine/core/log.h"
#include "engine/net/persistent_download_handler.h"
#include "engine/platform/platform_services.h"

namespace Rovanter {

using Engine::Log::Error;
using Engine::Log::Info;

namespace {

// The device stays awake while files arrive, and gets its own setting back however the run
// ends (finished, failed, or stopped with its owner).
class ScreenAwake {
  public:
    explicit ScreenAwake(std::shared_ptr<Engine::IScreenSleep> sleep) : sleep_(std::move(sleep)) {
        if (sleep_) sleep_->SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    }
    ~ScreenAwake() { Release(); }
    ScreenAwake(const ScreenAwake&) = delete;
    ScreenAwake& operator=(const ScreenAwake&) = delete;
    void Release() {
        if (sleep_) sleep_->SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
        sleep_.reset();
    }

  private:
    std::shared_ptr<Engine::IScreenSleep> sleep_;
};

bool IsValueAsset(const std::optional<std::string>& type) {
    return type == "Text" || type == "Anchor" || type == "Angle" || type == "Size";
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr std::size_t kMissingFileBodySize = 215;

void ReportMissingFile(std::span<const std::byte> body, const std::optional<std::string>& path) {
    if (body.size() == kMissingFileBodySize) Info("Oops: " + path.value_or("") + " does not exists");
}

std::string Wrapped(const std::string& array) {
    return "{\"values\":" + array + "}";
}

}  // namespace

void ScenarioDataBase::AdvanceBar() {
    if (barLoader) barLoader->RefreshBarNewAsset();
}

std::optional<std::filesystem::path> ScenarioDataBase::CachePath(
    const CacheFolder& folder, const std::optional<std::string>& key) const {
    auto name = CacheFileName(key.value_or(""), folder.fileKind);
    if (!name) return std::nullopt;
    return ScenarioFolder() / folder.name / *name;
}

Engine::Routine ScenarioDataBase::DownloadAllAssets() {
    networkErrorHasOccured = false;
    DataHasBeenDowloaded = true;
    Info("[DownloadAllAssets] Download Start");
    co_await DownloadCommonAssetsDocument();
    if (networkErrorHasOccured || StartupStopped()) co_return;
    co_await DownloadLootDocument();
    if (networkErrorHasOccured || StartupStopped()) co_return;
    StartRoutine(ParseAllAssets());
}

Engine::Routine ScenarioDataBase::DownloadCommonAssetsDocument() {
    std::optional<CommonAssetList> list;
    if (ParseFromFile) {
        auto path =
            Engine::PlatformServices::Of(GetWorld()).desktopFolder / "rovanterjson" / "commonassets.json";
        auto text = ReadText(path);
        if (!text) {
            Stop("cannot read " + path.string());
            co_return;
        }
        list = CommonAssetList::CreateFromJSON(*text);
        Info("[DownloadData] JSON :\n" + *text);
    } else {
        Info(std::to_string(scenarioId));
        Engine::HttpRequest request = Http().Get(jsonCommonAssetsURL() + std::to_string(scenarioId),
                                                 {{"authorization", authorization}});
        co_await request;
        if (request.IsHttpError() || request.IsNetworkError()) {
            OnNetworkError(request.Url() + ": " + request.Error());
            co_return;
        }
        std::string wrapped = Wrapped(request.Text());
        Info(wrapped);
        list = CommonAssetList::CreateFromJSON(wrapped);
    }
    if (!list)
        Stop("bad common-assets document");
    else
        _commonAssetList = std::move(*list);
}

Engine::Routine ScenarioDataBase::DownloadLootDocument() {
    std::optional<LootList> list;
    if (ParseFromFile) {
        auto path = Engine::PlatformServices::Of(GetWorld()).desktopFolder / "rovanterjson" / "loot.json";
        auto text = ReadText(path);
        if (!text) {
            Stop("cannot read " + path.string());
            co_return;
        }
        list = LootList::CreateFromJSON(Wrapped(*text));
        Info("[DownloadData] JSON :\n" + *text);
    } else {
        Engine::HttpRequest request =
            Http().Get(jsonLootURL() + std::to_string(scenarioId), {{"authorization", authorization}});
        co_await request;
        if (request.IsHttpError() || request.IsNetworkError()) {
            OnNetworkError(request.Url() + ": " + request.Error());
            co_return;
        }
        list = LootList::CreateFromJSON(Wrapped(request.Text()));
    }
    if (!list)
        Stop("bad loot document");
    else
        _lootList = std::move(*list);
}

Engine::Routine ScenarioDataBase::ParseAllAssets() {
    ScreenAwake awake(Engine::PlatformServices::Of(GetWorld()).screenSleep);
    if (!_currentScenario) {
        Stop("no scenario to download");
        co_return;
    }
    // Files of the old cache are about to be overwritten: until the run completes, the cache
    // must not claim to be complete (an interrupted update would otherwise be played offline).
    std::error_code ec;
    std::filesystem::remove(downloadTimeFilePath(), ec);
    RecordAssetFolders();
    if (barLoader) barLoader->InitializeBar(*_currentScenario, TemplateAssetsKeys().size());
    Info("[DownloadAllAssets] Initialize template");
    templateCommonAssetList = CommonAssetList{};
    co_await DownloadTemplateAssets();
    if (networkErrorHasOccured) co_return;
    co_await Engine::WaitSeconds{1.0f};
    auto listPath = ScenarioFolder() / kCommonAssetsFolder / kTemplateListFile;
    Info("[Save] AssetTemplate @ path : " + listPath.string());
    if (auto written = WriteRecordFile(listPath, templateCommonAssetList); !written)
        Error("[Save] AssetTemplate: " + written.error);
    co_await DownloadScenarioAssets();
    if (networkErrorHasOccured) co_return;
    ListOfLootToLoad.clear();
    for (Stage& stage : _currentScenario->stages) {
        for (Scene& scene : stage.scenes) {
            co_await DownloadSceneAssets(scene);
            if (networkErrorHasOccured) co_return;
            co_await DownloadSceneLoot(scene);
            if (networkErrorHasOccured) co_return;
            Info("[DownloadAllAssets] Download loot finished");
        }
    }
    Info("[DownloadAllAssets] Download done");
    char now[32];
    std::snprintf(now, sizeof now, "%.0f", std::floor(UnixMillisecondsNowUtc()));
    Info(now);
    _downloadDateTime = NowLocal();
    awake.Release();
    if (!IsInit()) EndInit();
}

Engine::Routine ScenarioDataBase::DownloadTemplateAssets() {
    for (const std::string& key : TemplateAssetsKeys()) {
        CommonAsset* common = _commonAssetList.Item(key);
        if (!common) {
            Error("templateAssets not found: " + key);
            continue;
        }
        if (common->type == "Image") {
            auto target = CachePath(CommonAssetsCacheFolder(), key);
            if (target) common->localPath = target->string();
            Engine::HttpRequest request;
            bool ok = false;
            co_await FetchFile(key, common->value, target, request, ok);
            if (!ok) co_return;
            ReportMissingFile(Engine::PersistentDownloadHandler::GetContent(request), common->value);
            common->assetType = AssetType::Texture;
            templateCommonAssetList.values.push_back(*common);
        } else if (common->type == "Text") {
            templateCommonAssetList.values.push_back(*common);
        }
        AdvanceBar();
    }
}

Engine::Routine ScenarioDataBase::DownloadScenarioAssets() {
    const std::string name = _currentScenario->name.value_or("");
    for (Asset& asset : _currentScenario->scenarioAssets) {
        co_await DownloadAsset(name, ScenarioAssetsCacheFolder(), asset);
        if (networkErrorHasOccured) co_return;
    }
}

Engine::Routine ScenarioDataBase::DownloadSceneAssets(Scene& scene) {
    const std::string name = _currentScenario->name.value_or("");
    const std::string sceneKey = scene.key.value_or("");
    auto folder = SceneCacheFolder(sceneKey);
    for (Asset& asset : scene.assets) {
        if (asset.value && !asset.value->empty()) {
            Info("[DownloadAllAssets] Downloading asset " + asset.key.value_or("") + " of scene " +
                 scene.name.value_or("") + " | Value : " + *asset.value);
            if (!folder) {
                OnNetworkError("refused scene " + sceneKey + ": its key has no safe folder name");
                co_return;
            }
            co_await DownloadAsset(name, *folder, asset);
            if (networkErrorHasOccured) co_return;
            AdvanceBar();
            continue;
        }
        const std::string refKey = asset.refKey.value_or("");
        CommonAsset* common = GetCommonAsset(refKey, downloadedCommonAssets.values);
        if (!common) {
            common = GetCommonAsset(refKey, _commonAssetList.values);
            if (common) {
                Info("Download common asset " + common->key.value_or(""));
                co_await DownloadAsset(name, CommonAssetsCacheFolder(), *common);
                if (networkErrorHasOccured) co_return;
                Info("Common asset downloaded");
                downloadedCommonAssets.values.push_back(*common);
            }
        }
        if (!common) {
            Error(asset.key.value_or("") + " not found\n - Scene " + sceneKey);
            continue;
        }
        asset.type = "Image";
        asset.value = common->value;
        asset.localPath = common->localPath;
        asset.asset = common->asset;
        asset.assetType = common->assetType;
        UpdateSceneAsset(asset);
        AdvanceBar();
    }
}

Engine::Routine ScenarioDataBase::DownloadSceneLoot(Scene& scene) {
    const std::string name = _currentScenario->name.value_or("");
    const std::string sceneKey = scene.key.value_or("");
    auto folder = SceneCacheFolder(sceneKey);
    // Granted loot is appended below and ListOfLootToLoad points at it: no reallocation.
    scene.lootList.reserve(scene.lootList.size() + scene.successLoot.size());
    for (const std::string& key : scene.successLoot) {
        Info("[DownloadAllAssets] Download loot");
        Loot* loot = _lootList.Item(key);
        if (!loot) {
            // Nothing to fetch or to grant: the scene simply grants one item less.
            Error("[DownloadAllAssets] loot " + key + " not found\n - Scene " + sceneKey);
            continue;
        }
        if (!folder) {
            OnNetworkError("refused scene " + sceneKey + ": its key has no safe folder name");
        } else {
            CacheFolder lootFolder{folder->name + "/" + std::string(kLootFolder), CacheFolderKind::Plain};
            co_await DownloadLoot(name, lootFolder, *loot);
        }
        if (networkErrorHasOccured) {
            Info(name + " - " + sceneKey + " - " + loot->name.value_or(""));
            Error("Network error has occured");
            co_return;
        }
        scene.lootList.push_back(*loot);
        ListOfLootToLoad.push_back(&scene.lootList.back());
        AdvanceBar();
    }
}

Engine::Routine ScenarioDataBase::FetchFile(std::string key, std::optional<std::string> platformPath,
                                            std::optional<std::filesystem::path> target,
                                            Engine::HttpRequest& out, bool& ok) {
    ok = false;
    if (!target) {
        OnNetworkError("refused asset " + key + ": its key has no safe file name");
        co_return;
    }
    auto url = AssetUrl(jsonPlatformUrl, platformPath.value_or(""));
    if (!url.url) {
        OnNetworkError("refused asset " + key + " (" + platformPath.value_or("") + "): " + url.error);
        co_return;
    }
    out = Http().Get(*url.url, {}, std::make_unique<Engine::PersistentDownloadHandler>(target->string()));
    co_await out;
    if (out.IsHttpError() || out.IsNetworkError()) {
        if (auto* handler = dynamic_cast<Engine::PersistentDownloadHandler*>(out.Handler()))
            handler->CloseFileStream();
        // An error page or a cut body must never sit in the cache under the asset's name.
        std::error_code ec;
        std::filesystem::remove(*target, ec);
        OnNetworkError("asset " + key + " from " + out.Url() + ": " + out.Error());
        co_return;
    }
    ok = true;
}

Engine::Routine ScenarioDataBase::DownloadAsset(std::string, CacheFolder folder, Asset& a) {
    if (IsValueAsset(a.type)) co_return;
    auto target = CachePath(folder, a.key);
    if (target) a.localPath = target->string();
    Engine::HttpRequest request;
    bool ok = false;
    co_await FetchFile(a.key.value_or(""), a.value, target, request, ok);
    if (!ok) co_return;
    UpdateSceneAsset(a, Engine::PersistentDownloadHandler::GetContent(request));
}

Engine::Routine ScenarioDataBase::DownloadAsset(std::string, CacheFolder folder, CommonAsset& c) {
    auto target = CachePath(folder, c.key);
    if (target) c.localPath = target->string();
    Engine::HttpRequest request;
    bool ok = false;
    co_await FetchFile(c.key.value_or(""), c.value, target, request, ok);
    if (!ok) co_return;
    auto body = Engine::PersistentDownloadHandler::GetContent(request);
    ReportMissingFile(body, c.value);
    UpdateSceneAsset(c, body);
}

Engine::Routine ScenarioDataBase::DownloadLoot(std::string, CacheFolder folder, Loot& l) {
    if (!l.imageSrc || l.imageSrc->empty()) co_return;
    auto target = CachePath(folder, l.key);
    if (target) l.localPath = target->string();
    Engine::HttpRequest request;
    bool ok = false;
    co_await FetchFile(l.key.value_or(""), l.imageSrc, target, request, ok);
    if (!ok) co_return;
    ReportMissingFile(Engine::PersistentDownloadHandler::GetContent(request), l.imageSrc);
}

}  // namespace Rovanter
