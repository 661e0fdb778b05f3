// A scenario rehearsed through the flow: started like the menu starts it, then every scene the
// flow loads played by its game's solver (touches only), the built-in map by tapping the next
// stage. One line per scene on stdout, then one for the scenario (the format is in the README).
#pragma once

#include <functional>
#include <string>

#include "app/rehearsal.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"

namespace Rovanter::App {

struct ScenarioRehearsal {
    int scenarioId = 0;
    Engine::Settings settings;
    RehearsalHooks hooks;  // present, screenshots
    // Game time one scenario may take; a cycle of scenes ends here.
    double maxGameSeconds = 3600;
    // A window installs its backend on the world before the first frame.
    std::function<void(Engine::World&)> setUpWorld;
};

struct RehearsalResult {
    bool finished = false;
    int scenes = 0, coins = 0, items = 0;
    int lost = 0, skipped = 0, stuck = 0, refused = 0;
    double gameSeconds = 0, wallSeconds = 0;
    bool Ok() const { return finished && lost == 0 && skipped == 0 && stuck == 0 && refused == 0; }
};

RehearsalResult RehearseScenario(const ScenarioRehearsal& rehearsal);

}  // namespace Rovanter::App
