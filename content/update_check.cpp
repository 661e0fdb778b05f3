// The update check and the two ways to the scenario record: the platform's document or the
// cache file of the last complete download.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "content/cache_io.h"
#include "content/date_time.h"
#include "content/scenario_database.h"
#include "engine/core/log.h"

namespace Rovanter {

using Engine::Log::Info;

namespace {

// The platform's last-update time: a decimal number of milliseconds, nothing else.
std::optional<double> ParseMilliseconds(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string NumberText(double value) {
    char text[64];
    if (value == std::floor(value) && std::fabs(value) < 1e18)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

Engine::Routine ScenarioDataBase::CheckForUpdates() {
    bool upToDate = false;
    auto stored = ReadRecordFile<Engine::Nrbf::DateTime>(downloadTimeFilePath());
    if (!stored.value) {
        Info("[CheckForUpdates] Can't load file");
    } else if (_downloadDateTime = *stored.value; !InternetReachable()) {
        upToDate = !ForceUpdateJson;  // offline play from the cache
    } else {
        Engine::HttpRequest request = Http().Get(lastUpdateURL() + std::to_string(scenarioId));
        co_await request;
        if (request.IsNetworkError()) Engine::Log::Error(request.Error());
        auto serverTime = request.Result() == Engine::RequestResult::Success
                              ? ParseMilliseconds(request.Text())
                              : std::nullopt;
        if (!serverTime) {
            // Without the platform's answer the complete cache is the best there is: play it, as
            // when the device is offline.
            Engine::Log::Error("[CheckForUpdates] no last-update time from the platform; using the cache");
            upToDate = !ForceUpdateJson;
        } else {
            double local = UnixMilliseconds(_downloadDateTime);
            bool newer = local >= *serverTime;
            Info("[CheckForUpdates] Compare date : " + FormatDateTime(_downloadDateTime) +
                 "  >=  " + NumberText(*serverTime) + "  =  " + (newer ? "True" : "False"));
            upToDate = newer && !ForceUpdateJson;
        }
    }
    _isUpToDate = upToDate;
    if (upToDate) {
        Info("[OnCheckForUpdatesRequestDone] Up to date");
        StartRoutine(LoadScenarioFromCache());
    } else {
        Info("[OnCheckForUpdatesRequestDone] Not up to date");
        StartRoutine(DownloadScenario());
    }
}

Engine::Routine ScenarioDataBase::WaitForSessionState() {
    while (_state != State::WaitingForSession) co_await Engine::WaitSeconds{0.1f};
}

Engine::Routine ScenarioDataBase::DownloadScenario() {
    co_await WaitForSessionState();
    if (!InternetReachable()) {
        if (InfoPopup) InfoPopup->DisplayInfoPopup(TextTitleInternetRequired, TextInternetRequired);
        Stop("internet required: the scenario must be downloaded and the device is offline");
        co_return;
    }
    Engine::HttpRequest request =
        Http().Get(jsonScenariosURL() + std::to_string(scenarioId), {{"authorization", authorization}});
    co_await request;
    if (request.IsHttpError() || request.IsNetworkError()) {
        OnNetworkError(request.Url() + ": " + request.Error());
        co_return;
    }
    std::string body = request.Text();
    Info("[DownloadData] JSON :\n" + body);
    auto mapped = Scenario::CreateFromJSON(body);
    if (!mapped) {
        Stop("bad scenario document from " + request.Url());
        co_return;
    }
    _scenario = std::make_shared<Scenario>(std::move(*mapped));
    JoinSession();
}

Engine::Routine ScenarioDataBase::LoadScenarioFromCache() {
    co_await WaitForSessionState();
    Info("LoadScenarios @ path : " + scenariosFilePath());
    auto read = ReadRecordFile<Scenario>(scenariosFilePath());
    if (!read.value) {
        // A cache that cannot be read would stop every later start too: drop it, so the next
        // start downloads again.
        OnNetworkError("unreadable cache " + scenariosFilePath() + ": " + read.error);
        co_return;
    }
    _scenario = std::make_shared<Scenario>(std::move(*read.value));
    JoinSession();
}

}  // namespace Rovanter
