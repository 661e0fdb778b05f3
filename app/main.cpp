// The player executable: the window on the bundled demo, headless start-up, rehearsal and tools.
#include <CLI/CLI.hpp>

#include "app/inspect.h"
#include "app/rehearsal.h"
#include "app/template_preview_scene.h"
#include "app/sample_scene.h"
#include "engine/app/backend.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"

int main(int argc, char** argv) {
    CLI::App app{"Rovanter: plays location-based adventure scenarios"};
    bool headless = false;
    std::int64_t frames = -1;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames");
    bool rehearse = false;
    app.add_flag("--rehearse", rehearse, "Play every scene of the demo through touches, then quit (exit 1 if one is not solved)");
    std::string inspectFile;
    CLI::App* inspect = Rovanter::App::AddInspect(app, inspectFile);
    CLI11_PARSE(app, argc, argv);
    if (*inspect) return Rovanter::App::RunInspect(inspectFile);

    Engine::World world;
    Engine::UISystem::Install(world);
    Rovanter::RegisterSampleScene(world);
    Rovanter::RegisterTemplatePreviewScene(world);
    if (rehearse) return Rovanter::RunRehearsal(world, Rovanter::DemoRehearsal()) == 0 ? 0 : 1;
    world.LoadSceneNow(Rovanter::kSampleSceneName);
    Engine::HeadlessBackend backend;
    if (frames < 0) frames = 60;
    const auto ran = Engine::RunFrames(world, backend, {frames, nullptr, nullptr});
    Engine::Log::Info("Sample scene ran " + std::to_string(ran) + " frames without a window");
    return 0;
}
