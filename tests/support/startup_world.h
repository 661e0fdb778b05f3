// One start of the player against a test platform: a fresh world (as a fresh process would
// have) with its own reachability, data folder and screen-sleep record, the player's scenario
// services, a scenario database set up like the menu does, and a loop that runs frames in real time until start-up ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/scenario_services.h"
#include "minigames/framework/popup.h"
#include "content/scenario_database.h"
#include "engine/app/harness.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_services.h"
#include "tests/support/scenario_tree.h"

namespace RovanterTest {

// Keeps the last timeout set and counts the requests to stay awake. It counts calls, not changes,
// so asking for NeverSleep twice in a row gives 2.
class RecordingScreenSleep final : public Engine::IScreenSleep {
  public:
    void SetSleepTimeout(Engine::SleepTimeout timeout) override {
        timeout_ = timeout;
        if (timeout == Engine::SleepTimeout::NeverSleep) ++keptAwake;
    }
    Engine::SleepTimeout GetSleepTimeout() const override { return timeout_; }
    int keptAwake = 0;

  private:
    Engine::SleepTimeout timeout_ = Engine::SleepTimeout::SystemSetting;
};

// Construction only prepares the world; start-up begins with Start(), which leaves time to change
// the database fields, the reachability or the popup first. The raw pointers refer to objects held
// by the world and are valid only as long as this object lives.
class StartupWorld {
  public:
    StartupWorld(const std::string& platformBase, const std::filesystem::path& dataDir,
                 const std::string& caFile = "") {
        auto& services = h.world().AddSystem<Engine::PlatformServices>();
        services.reachability = reachability;
        services.persistentData = std::make_shared<Engine::DesktopPersistentDataFolder>(dataDir);
        services.screenSleep = screenSleep;
        services.desktopFolder = dataDir / "desktop";
        Engine::HttpSettings settings;
        settings.platformBase = platformBase;
        settings.caFile = caFile;
        // Short limits keep failing starts quick. The one-second low-speed limit must stay below
        // ScenarioServer's stallSeconds, 2.5 by default, or a stalled reply would end by itself
        // before the client gave up on it.
        settings.connectTimeoutMs = 1000;
        settings.lowSpeedTimeSeconds = 1;
        client = &h.world().AddSystem<Engine::HttpClient>(settings);
        db = Rovanter::ScenarioDataBase::Instance();
        db->jsonPlatformUrl = platformBase;
        db->authorization = "Bearer test-token";
        db->scenarioId = kTreeScenarioId;
        db->ScenarioIdWithoutLanguage = std::to_string(kTreeScenarioId);
        db->templateAssetsKeys = TreeTemplateKeys();
        db->TextTitleInternetRequired = "Internet required";
        db->TextInternetRequired = "Connect to download the scenario";
        db->TextTitleNetworkError = "Network error";
        db->TextNetworkError = "The download failed; try again";
        auto& popupObject = h.world().CreateObject("InfoPopup");
        // Hidden from the start, so PopupShown() turns true only when something has activated the
        // object.
        popupObject.SetActive(false);
        popup = &popupObject.AddComponent<InfoPopup>();
        db->InfoPopup = popup;
        auto& barObject = h.world().CreateObject("Bar");
        slider = &barObject.AddComponent<Engine::Slider>();
        db->barLoader = &barObject.AddComponent<Rovanter::BarLoader>();
    }
    bool PopupShown() const { return popup->GetGameObject().ActiveSelf(); }

    // Frames until the database runs or start-up stops; false when neither happens in time.
    bool RunUntilSettled(double realSeconds = 20) {
        // The deadline is in real time because the downloads go through real sockets, whatever
        // time the harness gives its frames. A limit of 0 returns false without running a frame.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            h.Frames(1);
            // True means settled, not successful: a start that stopped on an error ends here as
            // well, so callers tell the two apart with Running().
            if (Running() || db->StartupStopped()) return true;
            client->Wait(5);
        }
        return false;
    }
    bool Start(double realSeconds = 20) {
        db->StartInit();
        return RunUntilSettled(realSeconds);
    }
    bool Running() const { return db->state() == Rovanter::ScenarioDataBase::State::Running; }

    // Members are built in this order and destroyed in reverse: the services need the world of h,
    // so h must stay declared before them.
    Engine::Harness h;
    Rovanter::App::ScenarioServices services{h.world()};
    // Shared with the platform services, so a test that changes this object changes what the world
    // sees.
    std::shared_ptr<Engine::TestReachability> reachability = std::make_shared<Engine::TestReachability>(true);
    std::shared_ptr<RecordingScreenSleep> screenSleep = std::make_shared<RecordingScreenSleep>();
    Engine::HttpClient* client = nullptr;
    Rovanter::ScenarioDataBase* db = nullptr;
    InfoPopup* popup = nullptr;
    Engine::Slider* slider = nullptr;
};

}  // namespace RovanterTest
