// Rehearsal: every scene of the demo played through touches by its solver, as a player would,
// headless or in the window (each frame presented), with a screenshot at each moment a solver
// marks (Harness::Snapshot) and at the end of each scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/harness.h"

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

// The steps of the bundled demo, in playing order.
std::vector<RehearsalStep> DemoRehearsal();
// Plays every step; returns the number of scenes that were not solved (0: all played through).
int RunRehearsal(Engine::World& world, const std::vector<RehearsalStep>& steps, const RehearsalHooks& hooks = {});

}  // namespace Rovanter
