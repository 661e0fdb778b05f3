/*
 * Checks whether the cached scenario is current, then either reads it back or downloads its
 * documents and files into the cache. CheckForUpdates sets _isUpToDate and starts one of two
 * routines; both end in the host's OnScenarioReady, and joining the session then leads to
 * LoadAllLocalAssets or DownloadAllAssets. Both of those finish with OnAssetsReady. The routines
 * share the records in running_ and content_, so a failure is passed on through
 * networkErrorHasOccured or the host's Stopped(), which callers test after waiting. A failed
 * update falls back to the version on the device.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/asset_url.h"
#include "content/cache_io.h"
#include "content/cache_update.h"
#include "content/date_time.h"
#include "content/document_log.h"
#include "content/download_parts.h"
#include "content/scenario_downloader.h"

#include "content/download_parts.h"
#include "engine/core/log.h"
#include "engine/net/persistent_download_handler.h"
#include "engine/platform/platform_services.h"
#include "engine/render/texture.h"

namespace Rovanter {

using Engine::Log::Error;
using Engine::Log::Info;

namespace {

// The device stays awake while files arrive, and gets its own setting back however the run
// ends (finished, failed, or stopped with its owner).
class ScreenAwake {
  public:
    // A null service is accepted: the constructor and Release then do nothing, so the download
    // runs without touching the sleep setting.
    explicit ScreenAwake(std::shared_ptr<Engine::IScreenSleep> sleep) : sleep_(std::move(sleep)) {
        if (sleep_) sleep_->SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    }
    ~ScreenAwake() { Release(); }
    // Not copyable, because the first copy to be destroyed would give the sleep setting back while
    // the other still needs the screen on.
    ScreenAwake(const ScreenAwake&) = delete;
    ScreenAwake& operator=(const ScreenAwake&) = delete;
    // May be called early and again by the destructor: the pointer is dropped after the first
    // call, so the second one changes nothing.
    void Release() {
        if (sleep_) sleep_->SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
        sleep_.reset();
    }

  private:
    std::shared_ptr<Engine::IScreenSleep> sleep_;
};

// Reads the whole file in binary mode, so line endings arrive unchanged. A file that cannot be
// opened gives nullopt, while an empty file gives an empty string; callers treat only the first as
// a read failure.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr std::size_t kMissingFileBodySize = 215;

// Writes a log line and nothing more: the file stays in the cache, the asset keeps its path and
// the run goes on.
void ReportMissingFile(std::span<const std::byte> body, const std::optional<std::string>& path) {
    if (body.size() == kMissingFileBodySize) Info("Oops: " + path.value_or("") + " does not exists");
}

constexpr const char* kTitleUpdateFailed = "Update failed";
constexpr const char* kTextUpdateFailed =
    "The new version of this scenario could not be downloaded. You are playing the version on this "
    "device; the next start tries the update again.";

// The list records are read from an object, while the platform sends a bare array: [1,2] becomes
// {"values":[1,2]}. The text is joined without being checked, so a broken body shows up when the
// result is parsed.
std::string Wrapped(const std::string& array) {
    return "{\"values\":" + array + "}";
}

// What failed, in words an author or a player can act on: a file that is not there, an address
// the platform refused with its status, or the network itself.
std::string FailureOf(const Engine::HttpRequest& request) {
    const std::string& url = request.Url();
    if (url.rfind("file://", 0) == 0) return "cannot read the file " + url.substr(7) + ": " + request.Error();
    if (request.IsHttpError()) return "the platform answered " + request.Error() + " for " + url;
    return "network error: " + url + ": " + request.Error();
}

}  // namespace

// ---------------------------------------------------------------- update check
namespace {

// The platform's last-update time: a decimal number of milliseconds, nothing else.
std::optional<double> ParseMilliseconds(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    double value = 0;
    // from_chars skips no leading spaces and stops at the first character it cannot use, so the
    // end must be checked too: "1500" gives 1500, but "1500ms" stops after four characters and is
    // refused. It also accepts "inf" and "nan", which is why isfinite is tested.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whole numbers below 1e18 in size are written without exponent or fraction, so 1500 logs as
// "1500". Others get 17 significant digits, enough to tell any two doubles apart.
std::string NumberText(double value) {
    char text[64];
    if (value == std::floor(value) && std::fabs(value) < 1e18)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

Engine::Routine ScenarioDownloader::CheckForUpdates() {
    // Leftovers of interrupted writes go first, and an interrupted update is undone next, so the
    // download time read below belongs to the version that will really be played.
    cache_.SweepInterruptedWrites();
    // An update that was interrupted (the process ended) left the complete version aside.
    if (RestorePreviousVersion(cache_, {}))
        Engine::Log::Warning("[CheckForUpdates] an interrupted update was undone: the previous version is back");
    bool upToDate = false;
    // The download time is saved at the end of start-up, after all files have arrived. A missing
    // or unreadable one therefore means there is no complete cache, and upToDate stays false.
    auto stored = ReadRecordFile<Engine::Nrbf::DateTime>(cache_.downloadTimeFilePath());
    if (!stored.value) {
        Info("[CheckForUpdates] Can't load file");
    } else if (_downloadDateTime = *stored.value; !InternetReachable()) {
        // With ForceUpdateJson set, an offline device is sent to DownloadScenario, which stops
        // with the internet-required popup instead of playing the cache.
        upToDate = !settings_.ForceUpdateJson;  // offline play from the cache
    } else {
        Engine::HttpRequest request = Http().Get(settings_.lastUpdateURL() + std::to_string(settings_.scenarioId));
        co_await request;
        if (request.IsNetworkError()) Engine::Log::Error(request.Error());
        // An HTTP error, a network error and a body that is not a plain number all end as nullopt,
        // so one branch below handles them.
        auto serverTime = request.Result() == Engine::RequestResult::Success
                              ? ParseMilliseconds(request.Text())
                              : std::nullopt;
        if (!serverTime) {
            // Without the platform's answer the complete cache is the best there is: play it, as
            // when the device is offline.
            Engine::Log::Error("[CheckForUpdates] no last-update time from the platform; using the cache");
            upToDate = !settings_.ForceUpdateJson;
        } else {
            double local = UnixMilliseconds(_downloadDateTime);
            // Equal times count as current. With a local time of 2000, a server time of 1500 or
            // 2000 keeps the cache, and 2500 starts a download.
            bool newer = local >= *serverTime;
            Info("[CheckForUpdates] Compare date : " + FormatDateTime(_downloadDateTime) +
                 "  >=  " + NumberText(*serverTime) + "  =  " + (newer ? "True" : "False"));
            upToDate = newer && !settings_.ForceUpdateJson;
        }
    }
    // Must be set before either routine is started: JoinSession reads it later to choose between
    // loading local files and downloading them.
    _isUpToDate = upToDate;
    if (upToDate) {
        Info("[OnCheckForUpdatesRequestDone] Up to date");
        host_.Run(LoadScenarioFromCache());
    } else {
        Info("[OnCheckForUpdatesRequestDone] Not up to date");
        host_.Run(DownloadScenario());
    }
}

// Joining is refused in any state but WaitingForSession, so both scenario routines wait here
// before they hand over a scenario. The state is polled ten times a second, and there is no time
// limit.
Engine::Routine ScenarioDownloader::WaitForSessionState() {
    while (!host_.IsWaitingForSession()) co_await Engine::WaitSeconds{0.1f};
}

Engine::Routine ScenarioDownloader::DownloadScenario() {
    co_await WaitForSessionState();
    // Nothing in the cache has been touched at this point, so stopping here leaves it as it was.
    if (!InternetReachable()) {
        settings_.ShowInfoPopup(settings_.TextTitleInternetRequired, settings_.TextInternetRequired);
        host_.Stop("internet required: the scenario must be downloaded and the device is offline");
        co_return;
    }
    Engine::HttpRequest request =
        Http().Get(settings_.jsonScenariosURL() + std::to_string(settings_.scenarioId), {{"authorization", settings_.authorization}});
    co_await request;
    if (request.IsHttpError() || request.IsNetworkError()) {
        // A 404 gets its own wording because it points to a wrong scenario id rather than a broken
        // connection. Both branches take the same recovery path.
        if (request.IsHttpError() && request.ResponseCode() == 404)
            OnNetworkError("scenario " + std::to_string(settings_.scenarioId) + " is not on the platform (" +
                           FailureOf(request) + ")");
        else
            OnNetworkError("scenario document: " + FailureOf(request));
        co_return;
    }
    std::string body = request.Text();
    LogDocument("[DownloadData] JSON :\n", body);
    auto mapped = Scenario::CreateFromJSON(body);
    // A document that does not parse stops start-up directly instead of going through
    // OnNetworkError, so the cached version is neither removed nor played.
    if (!mapped) {
        host_.Stop("bad scenario document from " + request.Url());
        co_return;
    }
    // A different or absent id only warns. Later requests keep using settings_.scenarioId, not the
    // id found in the document.
    if (const std::string requested = std::to_string(settings_.scenarioId); mapped->id != requested)
        Engine::Log::Warning("[DownloadData] the scenario document from " + request.Url() + " has the id " +
                             (mapped->id ? "\"" + *mapped->id + "\"" : std::string("(none)")) + ", not the requested " +
                             requested);
    // Held by a shared pointer because JoinSession makes running_.current point to the same
    // record: paths and loot added during the download also appear in running_.scenario, which is
    // what EndInit saves.
    running_.scenario = std::make_shared<Scenario>(std::move(*mapped));
    host_.OnScenarioReady();
}

Engine::Routine ScenarioDownloader::LoadScenarioFromCache() {
    co_await WaitForSessionState();
    Info("LoadScenarios @ path : " + cache_.scenariosFilePath());
    auto read = ReadRecordFile<Scenario>(cache_.scenariosFilePath());
    // The file is read completely before running_ is changed, so a damaged one leaves no
    // half-filled scenario behind.
    if (!read.value) {
        DownloadDamagedCacheAgain(cache_.scenariosFilePath(), read.error);
        co_return;
    }
    // The template list is checked here, while the session is still to be joined: a list that
    // does not read would otherwise leave every later start without the template's texts and
    // pictures, and the update check would keep saying the cache is current.
    std::error_code ec;
    // A list that does not exist is accepted; only one that exists and does not read sends the
    // scenario to be downloaded again.
    if (auto list = cache_.TemplateListPath(); std::filesystem::exists(list, ec)) {
        if (auto template_ = ReadRecordFile<CommonAssetList>(list); !template_.value) {
            DownloadDamagedCacheAgain(list.string(), template_.error);
            co_return;
        }
    }
    running_.scenario = std::make_shared<Scenario>(std::move(*read.value));
    host_.OnScenarioReady();
}

// A cache file that does not read is a cache that is not there: it is never played half-read.
// Only the download time goes (the next start then downloads too); the asset files and the
// progress stay, and a download replaces the files in place.
void ScenarioDownloader::DownloadDamagedCacheAgain(const std::string& file, const std::string& error) {
    cache_.ForgetDownloadTime();
    // JoinSession runs again after the new download and reads this flag; left true, it would load
    // the damaged local files instead of fetching them.
    _isUpToDate = false;
    const std::string what = "the cached file " + file + " does not read (" + error + ")";
    if (!InternetReachable()) {
        settings_.ShowInfoPopup(settings_.TextTitleInternetRequired, settings_.TextInternetRequired);
        host_.Stop("damaged cache: " + what + "; the scenario must be downloaded again and the device is offline");
        return;
    }
    Engine::Log::Warning("[LoadScenarios] " + what + ": downloading the scenario again");
    host_.Run(DownloadScenario());
}

// ---------------------------------------------------------------- downloads

Engine::HttpClient& ScenarioDownloader::Http() {
    // The world's client is shared when there is one. Otherwise one is made on first need, and
    // jsonPlatformUrl is read at that moment, so it has to be set before the first request.
    if (auto* client = world_.GetSystem<Engine::HttpClient>()) return *client;
    Engine::HttpSettings settings;
    settings.platformBase = settings_.jsonPlatformUrl;
    return world_.AddSystem<Engine::HttpClient>(settings);
}

bool ScenarioDownloader::InternetReachable() {
    return Engine::PlatformServices::Of(world_).reachability->IsInternetReachable();
}

// The bar is optional: without one, as when a tool runs the download, the step is simply not
// shown.
void ScenarioDownloader::AdvanceBar() {
    if (settings_.barLoader) settings_.barLoader->RefreshBarNewAsset();
}

namespace {

// After a failed update: the version on the device, read back as an up-to-date cache.
Engine::Routine PlayPreviousVersion(ScenarioDownloader& downloader, const ScenarioCache& cache,
                                    ScenarioContent& content, RunningScenario& running, DownloaderHost& host) {
    // The routine that failed ends in this frame; its records stay alive until it has.
    co_await Engine::NextFrame{};
    // The scenario is read from disk again, because the record in memory may already hold the new
    // version with some of its paths and loot filled in.
    auto read = ReadRecordFile<Scenario>(cache.scenariosFilePath());
    if (!read.value) {
        host.Stop("update failed and the version on this device does not read: " + read.error);
        co_return;
    }
    // These resets make the state look like a start from the cache: EndInit skips the decoding
    // meant for fresh downloads, and the loot places, which index into the abandoned scenario, are
    // dropped.
    downloader._isUpToDate = true;
    downloader.DataHasBeenDowloaded = false;
    downloader.ListOfLootToLoad.clear();
    content.templateCommonAssetList = CommonAssetList{};
    content.downloadedCommonAssets.values.clear();
    running.scenario = std::make_shared<Scenario>(std::move(*read.value));
    // A failed scenario document leaves the session still to be joined, so the normal path is
    // taken. A later failure comes after joining, when the state is LoadingAssets and JoinSession
    // would stop start-up; the scenario is then put in place and loaded directly.
    if (host.IsWaitingForSession()) {
        host.OnScenarioReady();
    } else {
        running.current = running.scenario;
        downloader.LoadAllLocalAssets();
    }
}

}  // namespace

// Every download failure ends here, and callers must return at once afterwards. When an older
// version can be played the host is not stopped, so Stopped() stays false and
// networkErrorHasOccured is the sign to look for.
void ScenarioDownloader::OnNetworkError(const std::string& what) {
    // Stopping logs the reason: once.
    networkErrorHasOccured = true;
    settings_.ShowInfoPopup(settings_.TextTitleNetworkError, settings_.TextNetworkError);
    content_.downloadedCommonAssets.values.clear();
    if (settings_.barLoader) settings_.barLoader->ResetSlider();
    // An update (a complete cache was there: set aside, or not yet touched) failed: the version
    // on the device stays, and is played.
    std::error_code ec;
    // The first test covers a failure after ParseAllAssets has set the old version aside. The
    // second covers an earlier one, such as a failed document, when the old cache is still in
    // place with its download time.
    if (HasPreviousVersion(cache_) || std::filesystem::is_regular_file(cache_.downloadTimeFilePath(), ec)) {
        RestorePreviousVersion(cache_, {running_.current.get(), running_.scenario.get()});
        Engine::Log::Warning("[Update] the update failed (" + what +
                             "): playing the version on this device; the next start tries again");
        settings_.ShowInfoPopup(kTitleUpdateFailed, kTextUpdateFailed);
        host_.Run(PlayPreviousVersion(*this, cache_, content_, running_, host_));
        return;
    }
    // A first download has nothing to fall back on, so its partial files are removed and start-up
    // stops with the reason.
    cache_.RemoveCachedContent({running_.current.get(), running_.scenario.get()});
    host_.Stop(what);
}

Engine::Routine ScenarioDownloader::DownloadAllAssets() {
    // Cleared for this run, since the checks after each wait would otherwise end it because of an
    // earlier failure.
    networkErrorHasOccured = false;
    // EndInit reads this to decide whether template pictures and loot still have to be decoded; a
    // download only stores them as files.
    DataHasBeenDowloaded = true;
    Info("[DownloadAllAssets] Download Start");
    co_await DownloadCommonAssetsDocument();
    // Both tests are needed: a failed request with an older version at hand sets the flag without
    // stopping the host, and a bad document stops the host without setting the flag.
    if (networkErrorHasOccured || host_.Stopped()) co_return;
    co_await DownloadLootDocument();
    if (networkErrorHasOccured || host_.Stopped()) co_return;
    host_.Run(ParseAllAssets());
}

Engine::Routine ScenarioDownloader::DownloadCommonAssetsDocument() {
    constexpr const char* kind = "common-assets";
    std::string source;
    std::optional<CommonAssetList> list;
    if (settings_.ParseFromFile) {
        auto path =
            Engine::PlatformServices::Of(world_).desktopFolder / "rovanterjson" / "commonassets.json";
        auto text = ReadText(path);
        if (!text) {
            host_.Stop(std::string("cannot read the ") + kind + " file " + path.string());
            co_return;
        }
        source = path.string();
        // The file is parsed as it stands, so it must already be an object with "values"; the
        // platform's answer below is a bare array and gets wrapped.
        list = CommonAssetList::CreateFromJSON(*text);
        LogDocument("[DownloadData] JSON :\n", *text);
    } else {
        Info(std::to_string(settings_.scenarioId));
        Engine::HttpRequest request = Http().Get(settings_.jsonCommonAssetsURL() + std::to_string(settings_.scenarioId),
                                                 {{"authorization", settings_.authorization}});
        co_await request;
        if (request.IsHttpError() || request.IsNetworkError()) {
            OnNetworkError(std::string(kind) + " document: " + FailureOf(request));
            co_return;
        }
        source = request.Url();
        std::string wrapped = Wrapped(request.Text());
        LogDocument("", wrapped);
        list = CommonAssetList::CreateFromJSON(wrapped);
    }
    // The list is replaced only after a successful parse, so a bad document leaves the earlier one
    // unchanged.
    if (!list)
        host_.Stop("bad common-assets document from " + source);
    else
        content_._commonAssetList = std::move(*list);
}

Engine::Routine ScenarioDownloader::DownloadLootDocument() {
    constexpr const char* kind = "loot";
    std::string source;
    std::optional<LootList> list;
    if (settings_.ParseFromFile) {
        auto path = Engine::PlatformServices::Of(world_).desktopFolder / "rovanterjson" / "loot.json";
        auto text = ReadText(path);
        if (!text) {
            host_.Stop(std::string("cannot read the ") + kind + " file " + path.string());
            co_return;
        }
        source = path.string();
        // Unlike the common-assets file, the loot file holds a bare array, so it is wrapped just
        // as the platform's answer is.
        list = LootList::CreateFromJSON(Wrapped(*text));
        LogDocument("[DownloadData] JSON :\n", *text);
    } else {
        Engine::HttpRequest request =
            Http().Get(settings_.jsonLootURL() + std::to_string(settings_.scenarioId), {{"authorization", settings_.authorization}});
        co_await request;
        if (request.IsHttpError() || request.IsNetworkError()) {
            OnNetworkError(std::string(kind) + " document: " + FailureOf(request));
            co_return;
        }
        source = request.Url();
        list = LootList::CreateFromJSON(Wrapped(request.Text()));
    }
    if (!list)
        host_.Stop("bad loot document from " + source);
    else
        content_._lootList = std::move(*list);
}

Engine::Routine ScenarioDownloader::ParseAllAssets() {
    // Lives in the routine's frame, so each early co_return below also gives the device its sleep
    // setting back.
    ScreenAwake awake(Engine::PlatformServices::Of(world_).screenSleep);
    if (!running_.current) {
        host_.Stop("no scenario to download");
        co_return;
    }
    // Files of the old cache are about to be overwritten: a complete cache is set aside until
    // the new version is; any other must not claim to be complete until the run ends.
    if (!SetAsidePreviousVersion(cache_)) cache_.ForgetDownloadTime();
    cache_.RecordAssetFolders({running_.current.get(), running_.scenario.get()});
    // Other parts announce their steps before anything is fetched, because the bar needs its total
    // at the start. With 4 template keys and 10 part steps, 14 is added to what the bar counts
    // from the scenario.
    std::size_t partSteps = 0;
    for (const auto& part : DownloadParts::Of(world_)) partSteps += part->Steps(world_, *running_.current);
    if (settings_.barLoader) settings_.barLoader->InitializeBar(*running_.current, settings_.TemplateAssetsKeys().size() + partSteps);
    Info("[DownloadAllAssets] Initialize template");
    content_.templateCommonAssetList = CommonAssetList{};
    co_await DownloadTemplateAssets();
    if (networkErrorHasOccured) co_return;
    co_await Engine::WaitSeconds{1.0f};
    auto listPath = cache_.TemplateListPath();
    Info("[Save] AssetTemplate @ path : " + listPath.string());
    // A list that cannot be written is logged and the run goes on, because the copy in memory
    // serves this session.
    if (auto written = WriteRecordFile(listPath, content_.templateCommonAssetList); !written)
        Error("[Save] AssetTemplate: " + written.error);
    co_await DownloadScenarioAssets();
    if (networkErrorHasOccured) co_return;
    // Must be empty before the loops, which add one place for each loot copied into a scene.
    // Stages, scenes and their files are fetched one after another, each wait finishing before the
    // next begins.
    ListOfLootToLoad.clear();
    for (std::size_t stage = 0; stage < running_.current->stages.size(); ++stage) {
        for (std::size_t scene = 0; scene < running_.current->stages[stage].scenes.size(); ++scene) {
            co_await DownloadSceneAssets(stage, scene);
            if (networkErrorHasOccured) co_return;
            co_await DownloadSceneLoot(stage, scene);
            if (networkErrorHasOccured) co_return;
            Info("[DownloadAllAssets] Download loot finished");
        }
    }
    // What other parts add (the map's tiles), counted in the same bar.
    for (const auto& part : DownloadParts::Of(world_)) {
        co_await part->Fetch(world_, running_.current, settings_.scenarioId, [this] { AdvanceBar(); });
        if (host_.Stopped()) co_return;
    }
    Info("[DownloadAllAssets] Download done");
    char now[32];
    std::snprintf(now, sizeof now, "%.0f", std::floor(UnixMillisecondsNowUtc()));
    Info(now);
    // Taken after the last file has arrived. EndInit saves it with the cache, and the next start
    // compares it with the platform's time.
    _downloadDateTime = NowLocal();
    // Released by hand because OnAssetsReady runs the rest of start-up inside the call, and the
    // object would otherwise hold the screen awake until that returned.
    awake.Release();
    host_.OnAssetsReady();
}

Engine::Routine ScenarioDownloader::DownloadTemplateAssets() {
    for (const std::string& key : settings_.TemplateAssetsKeys()) {
        CommonAsset* common = content_._commonAssetList.Item(key);
        if (!common) {
            Error("templateAssets not found: " + key);
            continue;
        }
        if (common->kind == AssetKind::Image) {
            // The path and type are written to the common record before it is copied, so the saved
            // template list carries them and a later start can find the picture.
            auto target = cache_.CachePath(CommonAssetsCacheFolder(), key);
            if (target) common->localPath = target->string();
            Engine::HttpRequest request;
            bool ok = false;
            co_await FetchFile(key, common->value, target, request, ok);
            // FetchFile has already reported the failure; ParseAllAssets sees the flag and ends
            // the run.
            if (!ok) co_return;
            ReportMissingFile(Engine::PersistentDownloadHandler::GetContent(request), common->value);
            common->assetType = AssetType::Texture;
            content_.templateCommonAssetList.values.push_back(*common);
        } else if (common->kind == AssetKind::Text) {
            content_.templateCommonAssetList.values.push_back(*common);
        }
        AdvanceBar();
    }
}

// Files shared by the whole scenario go into one folder. The loop keeps references into the record
// across waits, so scenarioAssets must not be resized while it runs.
Engine::Routine ScenarioDownloader::DownloadScenarioAssets() {
    const std::string name = running_.current->name.value_or("");
    for (Asset& asset : running_.current->scenarioAssets) {
        co_await DownloadAsset(name, ScenarioAssetsCacheFolder(), asset);
        if (networkErrorHasOccured) co_return;
    }
}

Engine::Routine ScenarioDownloader::DownloadSceneAssets(std::size_t stageIndex, std::size_t sceneIndex) {
    Scene& scene = running_.current->stages[stageIndex].scenes[sceneIndex];
    const std::string name = running_.current->name.value_or("");
    const std::string sceneKey = scene.key.value_or("");
    auto folder = SceneCacheFolder(sceneKey);
    for (Asset& asset : scene.assets) {
        // An asset with a value has its own file in the scene's folder. One without points through
        // refKey to a common asset, which is handled below.
        if (asset.value && !asset.value->empty()) {
            Info("[DownloadAllAssets] Downloading asset " + asset.key.value_or("") + " of scene " +
                 scene.name.value_or("") + " | Value : " + ValueForLog(*asset.value));
            // Checked here rather than before the loop, because a scene made up of common assets
            // needs no folder of its own.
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
        // Common assets already fetched are looked up first. If three scenes use the same refKey,
        // the first downloads it and adds it to this list, and the other two reuse that copy.
        CommonAsset* common = ScenarioContent::GetCommonAsset(refKey, content_.downloadedCommonAssets.values);
        if (!common) {
            common = ScenarioContent::GetCommonAsset(refKey, content_._commonAssetList.values);
            if (common) {
                Info("Download common asset " + common->key.value_or(""));
                co_await DownloadAsset(name, CommonAssetsCacheFolder(), *common);
                if (networkErrorHasOccured) co_return;
                Info("Common asset downloaded");
                content_.downloadedCommonAssets.values.push_back(*common);
            }
        }
        if (!common) {
            Error(asset.key.value_or("") + " not found\n - Scene " + sceneKey);
            continue;
        }
        asset.SetType("Image");
        // The common record's address, path and content are copied into the scene's asset, so the
        // scene no longer has to look up the reference.
        asset.value = common->value;
        asset.localPath = common->localPath;
        asset.asset = common->asset;
        asset.assetType = common->assetType;
        ScenarioContent::UpdateSceneAsset(asset);
        AdvanceBar();
    }
}

Engine::Routine ScenarioDownloader::DownloadSceneLoot(std::size_t stageIndex, std::size_t sceneIndex) {
    Scene& scene = running_.current->stages[stageIndex].scenes[sceneIndex];
    const std::string name = running_.current->name.value_or("");
    const std::string sceneKey = scene.key.value_or("");
    auto folder = SceneCacheFolder(sceneKey);
    for (const std::string& key : scene.successLoot) {
        Info("[DownloadAllAssets] Download loot");
        Loot* loot = content_._lootList.Item(key);
        if (!loot) {
            // Nothing to fetch or to grant: the scene simply grants one item less.
            Error("[DownloadAllAssets] loot " + key + " not found\n - Scene " + sceneKey);
            continue;
        }
        // No return is needed in this branch: OnNetworkError sets the flag, and the check after it
        // ends the routine.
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
        // Copied after the download so that it holds the path. When two scenes grant the same
        // loot, the shared record's path is overwritten the second time, but each copy keeps the
        // path in its own scene's folder.
        scene.lootList.push_back(*loot);
        // Places are indexes, not pointers, because a later push_back may move the loot. The first
        // item copied into an empty list gets index 0, the second index 1.
        ListOfLootToLoad.push_back({stageIndex, sceneIndex, scene.lootList.size() - 1});
        AdvanceBar();
    }
}

// Strings and path are taken by value so they live as long as the routine; out and ok refer to the
// caller's frame, so the caller must wait for it. When ok comes back false, OnNetworkError has
// already run and the caller just returns.
Engine::Routine ScenarioDownloader::FetchFile(std::string key, std::optional<std::string> platformPath,
                                            std::optional<std::filesystem::path> target,
                                            Engine::HttpRequest& out, bool& ok) {
    ok = false;
    // A refused key or address ends the whole download, not just this asset, because a cache
    // lacking one file must not pass as complete.
    if (!target) {
        OnNetworkError("refused asset " + key + ": its key has no safe file name");
        co_return;
    }
    auto url = AssetUrl(settings_.jsonPlatformUrl, platformPath.value_or(""));
    if (!url.url) {
        OnNetworkError("refused asset " + key + " (" + platformPath.value_or("") + "): " + url.error);
        co_return;
    }
    // The body is streamed straight to its place in the cache, so a failed request can leave a
    // partial file there.
    out = Http().Get(*url.url, {}, std::make_unique<Engine::PersistentDownloadHandler>(target->string()));
    co_await out;
    if (out.IsHttpError() || out.IsNetworkError()) {
        // Closed before the removal, since some platforms refuse to delete a file that is still
        // open.
        if (auto* handler = dynamic_cast<Engine::PersistentDownloadHandler*>(out.Handler()))
            handler->CloseFileStream();
        // An error page or a cut body must never sit in the cache under the asset's name.
        std::error_code ec;
        std::filesystem::remove(*target, ec);
        OnNetworkError("asset " + key + ": " + FailureOf(out));
        co_return;
    }
    ok = true;
}

Engine::Routine ScenarioDownloader::DownloadAsset(std::string, CacheFolder folder, Asset& a) {
    // Assets that are plain values have no file, so they leave before a path is set or a request
    // is made.
    if (IsValueAsset(a.kind)) co_return;
    auto target = cache_.CachePath(folder, a.key);
    if (target) a.localPath = target->string();
    Engine::HttpRequest request;
    bool ok = false;
    co_await FetchFile(a.key.value_or(""), a.value, target, request, ok);
    if (!ok) co_return;
    auto body = Engine::PersistentDownloadHandler::GetContent(request);
    // Pictures of assets are decoded only when their scene is configured; a file that is not a
    // picture at all is told now, while its key and address are at hand.
    if (a.kind == AssetKind::Image) {
        auto header = Engine::ReadPictureHeader(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
        // Only a warning: the file stays and the download goes on, so one bad picture does not
        // cost the player the scenario.
        if (!header.error.empty())
            Engine::Log::Warning("[DownloadAllAssets] picture " + a.key.value_or("") + " from " + request.Url() +
                                 " does not decode: " + header.error);
    }
    ScenarioContent::UpdateSceneAsset(a, body);
}

// Has no early exit for value kinds, unlike the Asset version: every common asset that gets here
// is fetched.
Engine::Routine ScenarioDownloader::DownloadAsset(std::string, CacheFolder folder, CommonAsset& c) {
    auto target = cache_.CachePath(folder, c.key);
    if (target) c.localPath = target->string();
    Engine::HttpRequest request;
    bool ok = false;
    co_await FetchFile(c.key.value_or(""), c.value, target, request, ok);
    if (!ok) co_return;
    auto body = Engine::PersistentDownloadHandler::GetContent(request);
    ReportMissingFile(body, c.value);
    ScenarioContent::UpdateSceneAsset(c, body);
}

Engine::Routine ScenarioDownloader::DownloadLoot(std::string, CacheFolder folder, Loot& l) {
    // Loot without a picture is valid: nothing is fetched and localPath is left alone, but the
    // caller still adds the item to the scene. Fetched pictures are decoded later by
    // DecodeFetchedLoot.
    if (!l.imageSrc || l.imageSrc->empty()) co_return;
    auto target = cache_.CachePath(folder, l.key);
    if (target) l.localPath = target->string();
    Engine::HttpRequest request;
    bool ok = false;
    co_await FetchFile(l.key.value_or(""), l.imageSrc, target, request, ok);
    if (!ok) co_return;
    ReportMissingFile(Engine::PersistentDownloadHandler::GetContent(request), l.imageSrc);
}

void ScenarioDownloader::LoadTemplateAsset() { content_.LoadTemplateList(cache_.TemplateListPath()); }

// running_.current must be set before the call. The scene loot was saved with its paths by the
// earlier download, so it is decoded from disk here, and OnAssetsReady then finishes start-up
// within the same call.
void ScenarioDownloader::LoadAllLocalAssets() {
    LoadTemplateAsset();
    Info("[LoadAllLocalAssets] Local update Start");
    for (Stage& stage : running_.current->stages)
        for (Scene& scene : stage.scenes)
            for (Loot& loot : scene.lootList) ScenarioContent::UpdateSceneAsset(loot);
    Info("[LoadAllLocalAssets] Local update done");
    host_.OnAssetsReady();
}

// Called from EndInit after a download, once the places are final. It decodes the scenes' own
// copies, and a place that no longer leads to a loot is skipped.
void ScenarioDownloader::DecodeFetchedLoot() {
    for (const LootPlace& place : ListOfLootToLoad)
        if (Loot* loot = running_.LootAt(place)) ScenarioContent::UpdateSceneAsset(*loot);
}

}  // namespace Rovanter
