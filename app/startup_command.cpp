/*
 * Runs a scenario's start-up without a window and turns its outcome into an exit code. Settings
 * are loaded first, then a StartupWorld is made and its database started, and frames run until the
 * wanted state is reached or start-up stops. The code is 0 when the state was reached, 1 when it
 * was not and 2 when the settings are in error.
 */
#include "app/startup_command.h"

#include <map>

#include "app/startup_world.h"
#include "engine/app/backend.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace Rovanter::App {
namespace {

using State = ScenarioDataBase::State;

// The names must match those --until accepts, because the lookup in RunStartup throws on an
// unknown one.
const std::map<std::string, State> kStates = {{"None", State::None},
                                              {"WaitingForSession", State::WaitingForSession},
                                              {"LoadingAssets", State::LoadingAssets},
                                              {"Running", State::Running}};

}  // namespace

// The scenario is read without a check, so call this only when options.Requested() is true.
int RunStartup(const StartupOptions& options) {
    auto loaded = Engine::LoadSettings(options.settings);
    for (const std::string& error : loaded.errors) Engine::Log::Error("[Settings] " + error);
    if (!loaded.Ok()) return 2;
    Engine::SetPictureLimits({loaded.settings.maxPictureSide, loaded.settings.pictureBudgetBytes});

    StartupWorld startup(loaded.settings);
    ScenarioDataBase& db = startup.Database(*options.scenario);
    db.ForceUpdateJson = options.forceUpdate;
    const State target = kStates.at(options.until);
    db.StartInit();

    Engine::HeadlessBackend backend;
    Engine::RunOptions run;
    // States are compared by order, so passing the target between two frames still counts: with
    // LoadingAssets wanted, Running ends the loop too. The second condition ends it when start-up
    // stops short of the target.
    run.stopWhen = [&](Engine::World&) { return db.state() >= target || db.StartupStopped(); };
    run.afterFrame = [&](Engine::World&) { startup.WaitForNetwork(); };
    Engine::RunFrames(startup.World(), backend, run);

    if (db.state() >= target) {
        Engine::Log::Info("[Startup] scenario " + std::to_string(*options.scenario) + " reached " +
                          options.until);
        return 0;
    }
    // The database logged the reason when it stopped.
    if (!db.StartupStopped()) Engine::Log::Error("[Startup] scenario " + std::to_string(*options.scenario) + " did not reach " + options.until);
    return 1;
}

}  // namespace Rovanter::App
