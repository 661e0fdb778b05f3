// A world set up to start a scenario from the player's settings: platform services, the HTTP
// client, the UI, the engine scenes the flow loads (one per game scene type, the stage map), the
// scenario services and a scenario database configured the way the menu configures it. The headless
// command and the benchmarks use it; the window front end builds its own scenes around it.
#pragma once

#include <string>

#include "app/scenario_services.h"
#include "content/scenario_database.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/platform/settings.h"
#include "minigames/all_games.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::App {

class StartupWorld {
  public:
    // `play` false: the flow gets no scene-type table, so start-up plays no scene (tools).
    explicit StartupWorld(const Engine::Settings& settings, bool play = true);
    Engine::World& World() { return world_; }
    Engine::HttpClient& Http() { return *client_; }
    ScenarioServices& Services() { return services_; }
    ScenarioDataBase& Database(int scenarioId);
    // Sleeps until a transfer has data (at most a few milliseconds) instead of spinning frames.
    void WaitForNetwork();

  private:
    Engine::Settings settings_;
    Engine::World world_;
    ScenarioServices services_;
    // The scene template whose common assets start-up downloads.
    Orvik::MiniGames::TemplatePrefab template_;
    Engine::HttpClient* client_ = nullptr;
};

}  // namespace Rovanter::App
