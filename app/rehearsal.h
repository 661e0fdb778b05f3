// Rehearsal: every scene of the demo played through touches by its solver, as a player would,
// headless or in the window (each frame presented), with a screenshot at each moment a solver
// marks (Harness::Snapshot) and at the end of each scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "minigames/framework/game_registry.h"

namespace Rovanter {

struct RehearsalStep {
    std::string scene;                        // engine scene to load
    std::function<bool(Engine::Harness&)> solve;  // plays it; true when the game was won
};

struct RehearsalHooks {
    std::function<void(Engine::World&)> present;  // after every frame (the window)
    std::function<bool(const std::string& file)> screenshot;
    std::string screenshotsDir;                   // empty: no screenshots
};

// One step per scene type of `games` that has a solver, in registration order: its engine
// scene (registered by the registry under the type's name) played by the game's solver.
std::vector<RehearsalStep> DemoRehearsal(const GameRegistry& games);
// Plays every step; returns the number of scenes that were not solved (0: all played through).
int RunRehearsal(Engine::World& world, const std::vector<RehearsalStep>& steps, const RehearsalHooks& hooks = {});

}  // namespace Rovanter
