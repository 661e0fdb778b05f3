/*
 * Collects the scenes that have a solver into steps, then plays them one after another in the
 * given world through a single harness. A step that does not load or is not solved adds one to the
 * failures and the run goes on, so the count returned covers the whole list. The frame hook stays
 * on the harness for the entire run, the snapshot hook for one step at a time.
 */
#include "app/rehearsal.h"

#include <filesystem>

#include "engine/core/log.h"

namespace Rovanter {

std::vector<RehearsalStep> DemoRehearsal(const GameRegistry& games) {
    std::vector<RehearsalStep> steps;
    for (const SceneTypeInfo& type : games.SceneTypes()) {
        // A stage map is played between a scenario's stages, never alone (--rehearse --scenario).
        const GameDescriptor* game = games.Find(type.type);
        // A type the registry has no descriptor for is not skipped here: it still gets its step if
        // it has a solver.
        if (game && !game->sceneTemplate) continue;
        if (auto solve = games.SolverFor(type.type)) steps.push_back({type.type, std::move(solve)});
    }
    return steps;
}

int RunRehearsal(Engine::World& world, const std::vector<RehearsalStep>& steps, const RehearsalHooks& hooks) {
    Engine::Harness h(world);
    h.afterFrame = hooks.present;
    int failures = 0;
    int index = 0;
    for (const auto& step : steps) {
        ++index;
        if (!world.LoadSceneNow(step.scene)) {
            ++failures;
            continue;
        }
        const double start = world.time.time;
        // Holds the step and its number by reference, so it is cleared before the iteration ends,
        // but after the final snapshot that still needs it.
        h.onSnapshot = [&](std::string_view label) {
            if (hooks.screenshotsDir.empty() || !hooks.screenshot) return;
            std::error_code ec;
            std::filesystem::create_directories(hooks.screenshotsDir, ec);  // checked up front; a failure shows below
            const auto file = std::filesystem::path(hooks.screenshotsDir) /
                              (std::to_string(index) + "-" + step.scene + "-" + std::string(label) + ".png");
            if (!hooks.screenshot(file.string())) Engine::Log::Warning("[Rehearse] no screenshot of " + step.scene);
        };
        const bool solved = step.solve(h);
        // Rounds to the nearest second: 12.6 s plus 0.5 is cut to 13.
        const std::string seconds = std::to_string(static_cast<int>(world.time.time - start + 0.5));
        if (solved) {
            Engine::Log::Info("[Rehearse] " + step.scene + ": solved in " + seconds + " s of play");
        } else {
            ++failures;
            Engine::Log::Error("[Rehearse] " + step.scene + ": not solved after " + seconds + " s");
        }
        h.Snapshot("end");
        h.onSnapshot = nullptr;
    }
    Engine::Log::Info("[Rehearse] " + std::to_string(steps.size() - static_cast<size_t>(failures)) + " of " +
                      std::to_string(steps.size()) + " scenes played through");
    return failures;
}

}  // namespace Rovanter
