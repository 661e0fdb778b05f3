#include "content/scenario_database.h"

#include "content/builtin_sessions.h"
#include "content/end_of_start_up.h"
#include "engine/core/log.h"

namespace Rovanter {

using Engine::Log::Info;

ScenarioDataBase::ScenarioDataBase() = default;

ScenarioDataBase::~ScenarioDataBase() = default;

// Start-up is finished only at its very end (EndInit calls the base Init), so IsInit() tells
// whether the scenario is ready; creation only resets the state.
void ScenarioDataBase::Init() {
    if (!cache_) {
        cache_ = std::make_unique<ScenarioCache>(GetWorld(), *this);
        downloader_ = std::make_unique<ScenarioDownloader>(GetWorld(), *this, *cache_, content_, running_,
                                                           static_cast<DownloaderHost&>(*this));
        flow_ = std::make_unique<ScenarioFlow>(GetWorld(), running_, sceneTypes, sceneMapType);
    }
    SetState(State::None);
}

void ScenarioDataBase::SetState(State next) {
    if (next == _state) return;
    State previous = _state;
    // Listeners see the old state while they are told of the new one.
    onStateChanged.Invoke(previous, next);
    _state = next;
}

void ScenarioDataBase::Stop(std::string reason) {
    // The one line that says why: callers show it, they do not print it again.
    Engine::Log::Error(reason);
    stopReason_ = std::move(reason);
}

void ScenarioDataBase::StartInit() {
    Info("[StartInit] Start Session Download");
    Info("[DownloadSessionsData]");
    std::string document(BuiltInSessionsDocument());
    // The sessions name their participants and their e-mail addresses: never in the log.
    Info("[DownloadSessionsData] JSON :\n" + std::to_string(document.size()) + " bytes (participants are not logged)");
    auto sessions = SessionsList::CreateFromJSON("{\"values\":" + document + "}");
    if (sessions) running_.sessions = std::move(sessions->values);
    Info("[DownloadSessionsData] Data received.");
    SetState(State::WaitingForSession);
    StartRoutine(downloader_->CheckForUpdates());
}

void ScenarioDataBase::JoinSession() {
    Info("[JoinSession] Join Session");
    if (_state == State::WaitingForSession && !running_.sessions.empty() && running_.scenario) {
        running_.session = running_.sessions.front();
        running_.current = running_.scenario;
        SetState(State::LoadingAssets);
        if (downloader_->_isUpToDate)
            downloader_->LoadAllLocalAssets();
        else
            StartRoutine(downloader_->DownloadAllAssets());
        return;
    }
    Info("[Join Session] No session or scenario");
    Info(std::string("scenario : ") + (running_.scenario ? "Rovanter.Scenario" : ""));
    Stop("no session or no scenario to join");
}

void ScenarioDataBase::EndInit() {
    Info("End Init");
    cache_->SaveCacheFiles(running_.scenario.get(), downloader_->_downloadDateTime);
    SceneSingleton<ScenarioDataBase>::Init();
    EndOfStartUp* steps = GetWorld().GetService<EndOfStartUp>();
    if (steps)
        for (const auto& step : steps->whenInitialised) step(*this);
    SetState(State::Running);
    running_.MakeMapScene();
    if (downloader_->DataHasBeenDowloaded) {
        // On the cache path these were decoded while the cache was read.
        content_.DecodeTemplatePictures();
        downloader_->DecodeFetchedLoot();
    }
    content_.MakeTemplateDictionaries();
    if (running_.current) content_.MakeIcons(*running_.current);
    // The templates read the first scene's settings while the records are made.
    running_.SetCurrentPlace(running_.FirstScene());
    if (steps)
        for (const auto& step : steps->whenContentReady) step(*this);
    // A scenario that needs AR waits for the popups' answer, without the template captions.
    if (flow_->Begin()) content_.templateCommonAssetList.values.clear();
}

void ScenarioDataBase::OnDestroy() {
    if (EndOfStartUp* steps = GetWorld().GetService<EndOfStartUp>())
        for (const auto& step : steps->whenDestroyed) step(*this);
    SceneSingleton<ScenarioDataBase>::OnDestroy();
}

Asset* ScenarioDataBase::GetScenarioAssets(const std::string& key) {
    if (!running_.current) return nullptr;
    for (Asset& asset : running_.current->scenarioAssets)
        if (asset.key == key) return &asset;
    return nullptr;
}

void ScenarioDataBase::DestroyScenarioDataBase() {
    // Only a recorded instance: asking Instance() with none recorded would make a new one.
    if (ScenarioDataBase* instance = Find(GetWorld())) GetWorld().Destroy(&instance->GetGameObject());
}


}  // namespace Rovanter
