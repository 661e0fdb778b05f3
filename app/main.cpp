// The player executable: the window on the bundled demo, headless start-up, rehearsal and tools.
#include <CLI/CLI.hpp>

#include "app/inspect.h"
#include "app/sample_scene.h"
#include "app/startup_command.h"
#include "engine/app/backend.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"

int main(int argc, char** argv) {
    CLI::App app{"Rovanter: plays location-based adventure scenarios"};
    bool headless = false;
    std::int64_t frames = -1;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames");
    std::string inspectFile;
    CLI::App* inspect = Rovanter::App::AddInspect(app, inspectFile);
    Rovanter::App::StartupOptions startup;
    Rovanter::App::AddStartupOptions(app, startup);
    CLI11_PARSE(app, argc, argv);
    if (*inspect) return Rovanter::App::RunInspect(inspectFile);
    if (startup.Requested()) return Rovanter::App::RunStartup(startup);

    Engine::World world;
    Engine::UISystem::Install(world);
    Rovanter::RegisterSampleScene(world);
    world.LoadSceneNow(Rovanter::kSampleSceneName);
    Engine::HeadlessBackend backend;
    if (frames < 0) frames = 60;
    const auto ran = Engine::RunFrames(world, backend, {frames, nullptr, nullptr});
    Engine::Log::Info("Sample scene ran " + std::to_string(ran) + " frames without a window");
    return 0;
}
