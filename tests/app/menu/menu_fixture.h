// The menu scene in a harness world against the in-process test platform on 127.0.0.1, with its
// own data folder and a reachability the test turns off.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "app/menu/menu_scene.h"
#include "engine/app/harness.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_services.h"
#include "tests/support/scenario_server.h"
#include "tests/support/scenario_tree.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

namespace RovanterTest {

// Gives menu tests a world with two listed scenarios, of which the server holds only one. SetUp
// fills the server, the platform services and the settings but does not build the menu, so a test
// can first change the settings or call Cache. Load then registers the scenes and enters the menu.
// Whatever waits for the server goes through RunUntil, since answers arrive in real time and not
// in harness time.
class MenuWorld : public ::testing::Test {
  protected:
    static constexpr int kCached = kTreeScenarioId;  // 42, the test platform's scenario
    static constexpr int kOther = 7;                  // listed, never on the platform

    void SetUp() override {
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
        server.Put("/api/date/scenario/42", "1");
        auto& services = h.world().AddSystem<Engine::PlatformServices>();
        // The same object as the fixture's member, so a test that switches it changes what the
        // running world sees.
        services.reachability = reachability;
        services.persistentData = std::make_shared<Engine::DesktopPersistentDataFolder>(data.Path());
        services.screenSleep = std::make_shared<RecordingScreenSleep>();
        services.desktopFolder = data.Path() / "desktop";
        settings.platformBase = server.Base();
        // Short limits keep a test of a failing connection from waiting long.
        settings.connectTimeoutMs = 1000;
        settings.lowSpeedTimeSeconds = 1;
        Engine::ScenarioListing harbour;
        harbour.id = kCached;
        harbour.title = "Le port";
        harbour.subtitle = "Harbour walk";
        harbour.description = "Une visite du port en quatre étapes.";
        Engine::ScenarioListing walls;
        walls.id = kOther;
        walls.title = "Les remparts";
        // This listing gives a size but no subtitle or description, so the two rows also differ in
        // which fields are filled.
        walls.downloadBytes = 12'400'000;
        settings.scenarios = {harbour, walls};
    }

    // Builds the menu (after the test has put what it needs in the data folder).
    void Load() {
        Rovanter::RegisterMenuScenes(h.world(), settings);
        // A failed ASSERT in a helper ends the helper only; the calling test goes on.
        ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kMenuSceneName));
        h.Frames(2);
    }

    // Leaves a scenario folder as a download would, judged by its files alone. With both false,
    // downloadTime.orvik is missing and the folder is only half there.
    void Cache(int id, bool both = true) {
        const auto folder = data.Path() / std::to_string(id);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "usersData.orvik") << "x";
        if (both) std::ofstream(folder / "downloadTime.orvik") << "x";
    }

    static std::string Row(int id) { return "Canvas/List/Viewport/Content/Scenario" + std::to_string(id); }
    std::string TextOf(const std::string& path) const {
        Engine::GameObject* o = h.Find(path);
        auto* t = o ? o->GetComponent<Engine::Text>() : nullptr;
        // A missing object or text gives a string holding the path, so a failed comparison names
        // what was not found instead of crashing.
        return t ? t->text : std::string("<none: " + path + ">");
    }
    bool Shown(const std::string& path) const {
        Engine::GameObject* o = h.Find(path);
        return o && o->ActiveInHierarchy();
    }
    Rovanter::ScenarioDataBase* Database() const { return Rovanter::ScenarioDataBase::Instance(); }

    // Frames in real time until `done` holds (the platform answers from its own thread).
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            // The condition is tested only after a frame, so it sees the effects of answers
            // handled in that frame.
            h.Frames(1);
            if (done()) return true;
            // Waits on the client between frames, so the loop does not spin while a request is
            // under way.
            if (auto* client = h.world().GetSystem<Engine::HttpClient>()) client->Wait(5);
        }
        // Time ran out. The caller has to check the result, as nothing fails here.
        return false;
    }

    // Declared before the harness and so destroyed after it: the world is gone before its server
    // and data folder are.
    ScenarioServer server;
    TempDir data;
    Engine::Harness h;
    std::shared_ptr<Engine::TestReachability> reachability = std::make_shared<Engine::TestReachability>(true);
    Engine::Settings settings;
};

}  // namespace RovanterTest
