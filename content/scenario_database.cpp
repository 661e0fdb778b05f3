#include "content/scenario_database.h"

#include "content/builtin_sessions.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace Rovanter {

using Engine::Log::Info;

std::filesystem::path ScenarioDataBase::ScenarioFolder() const {
    return Engine::PlatformServices::Of(GetWorld()).persistentData->Path() / std::to_string(scenarioId);
}

std::string ScenarioDataBase::scenariosFilePath() const {
    return (ScenarioFolder() / kUsersDataFile).string();
}

std::string ScenarioDataBase::downloadTimeFilePath() const {
    return (ScenarioFolder() / kDownloadTimeFile).string();
}

Engine::HttpClient& ScenarioDataBase::Http() {
    if (auto* client = GetWorld().GetSystem<Engine::HttpClient>()) return *client;
    Engine::HttpSettings settings;
    settings.platformBase = jsonPlatformUrl;
    return GetWorld().AddSystem<Engine::HttpClient>(settings);
}

bool ScenarioDataBase::InternetReachable() {
    return Engine::PlatformServices::Of(GetWorld()).reachability->IsInternetReachable();
}

// Start-up is finished only at its very end (EndInit calls the base Init), so IsInit() tells
// whether the scenario is ready; creation only resets the state.
void ScenarioDataBase::Init() {
    SetState(State::None);
    IScenarioProgressContext::SetCurrent(this);
    TemplateSource::SetCurrent(this);
}

void ScenarioDataBase::SetState(State next) {
    if (next == _state) return;
    State previous = _state;
    // Listeners see the old state while they are told of the new one.
    onStateChanged.Invoke(previous, next);
    _state = next;
}

void ScenarioDataBase::Stop(std::string reason) {
    Engine::Log::Error("[StartInit] start-up stopped: " + reason);
    stopReason_ = std::move(reason);
}

void ScenarioDataBase::StartInit() {
    Info("[StartInit] Start Session Download");
    Info("[DownloadSessionsData]");
    std::string document(BuiltInSessionsDocument());
    Info("[DownloadSessionsData] JSON :\n" + document);
    auto sessions = SessionsList::CreateFromJSON("{\"values\":" + document + "}");
    if (sessions) _sessions = std::move(sessions->values);
    Info("[DownloadSessionsData] Data received.");
    SetState(State::WaitingForSession);
    StartRoutine(CheckForUpdates());
}

void ScenarioDataBase::JoinSession() {
    Info("[JoinSession] Join Session");
    if (_state == State::WaitingForSession && !_sessions.empty() && _scenario) {
        _currentSession = _sessions.front();
        _currentScenario = _scenario;
        SetState(State::LoadingAssets);
        if (_isUpToDate)
            LoadAllLocalAssets();
        else
            StartRoutine(DownloadAllAssets());
        return;
    }
    Info("[Join Session] No session or scenario");
    Info(std::string("scenario : ") + (_scenario ? "Rovanter.Scenario" : ""));
    Stop("no session or no scenario to join");
}

Asset* ScenarioDataBase::GetScenarioAssets(const std::string& key) {
    if (!_currentScenario) return nullptr;
    for (Asset& asset : _currentScenario->scenarioAssets)
        if (asset.key == key) return &asset;
    return nullptr;
}

void ScenarioDataBase::DestroyScenarioDataBase() {
    // Only a recorded instance: asking Instance() with none recorded would make a new one.
    if (!IsAvailable()) return;
    if (auto* instance = Instance()) GetWorld().Destroy(&instance->GetGameObject());
}

CommonAsset* ScenarioDataBase::GetCommonAsset(const std::string& assetRefKey,
                                              std::vector<CommonAsset>& list) {
    for (CommonAsset& asset : list)
        if (asset.key == assetRefKey) return &asset;
    return nullptr;
}

}  // namespace Rovanter
