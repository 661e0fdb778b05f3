// The player executable: the window on the bundled demo, headless start-up, rehearsal and tools.
#include <CLI/CLI.hpp>

#include <cmath>

#include "app/inspect.h"
#include "app/inventory_preview_scene.h"
#include "app/rehearsal.h"
#include "app/sample_scene.h"
#include "app/startup_command.h"
#include "app/template_preview_scene.h"
#include "engine/app/backend.h"
#include "engine/app/sdl_backend.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"

namespace {

struct Options {
    bool headless = false;
    std::int64_t frames = -1;
    std::string screenshot;
    std::int64_t screenshotFrames = 0;
    double screenshotDelay = -1;
    bool landscape = false;
    bool software = false;
    bool physicsDebug = false;
    std::vector<int> windowSize;
    std::string scene = Rovanter::kSampleSceneName;
    std::string popup;
    bool rehearse = false;
    std::string screenshotsDir;
};

void RegisterScenes(Engine::World& world) {
    Rovanter::RegisterSampleScene(world);
    Rovanter::RegisterTemplatePreviewScene(world);
    Rovanter::RegisterInventoryPreviewScene(world);
}

int RunHeadless(Engine::World& world, const Options& o) {
    if (o.rehearse) return Rovanter::RunRehearsal(world, Rovanter::DemoRehearsal()) == 0 ? 0 : 1;
    if (!world.LoadSceneNow(o.scene)) return 2;
    Engine::HeadlessBackend backend;
    const auto ran = Engine::RunFrames(world, backend, {o.frames < 0 ? 60 : o.frames, nullptr, nullptr});
    Engine::Log::Info("Scene " + o.scene + " ran " + std::to_string(ran) + " frames without a window");
    return 0;
}

// Every rehearsed frame is shown in the window; each solved scene is photographed when asked.
int RunRehearsalInWindow(Engine::World& world, Engine::SdlBackend& backend, const Options& o) {
    Rovanter::RehearsalHooks hooks;
    bool closed = false;
    hooks.present = [&](Engine::World& w) {
        if (!closed && !backend.PumpEvents(w)) closed = true;
        backend.Present(w);
    };
    hooks.screenshotsDir = o.screenshotsDir;
    hooks.screenshot = [&](const std::string& file) {
        backend.ScreenshotNextFrame(file);
        backend.Present(world);
        return backend.ScreenshotOk();
    };
    return Rovanter::RunRehearsal(world, Rovanter::DemoRehearsal(), hooks) == 0 ? 0 : 1;
}

int RunWindow(Engine::World& world, const Options& o) {
    Engine::SdlBackendOptions so;
    so.orientation = o.landscape ? Engine::ScreenOrientation::Landscape : Engine::ScreenOrientation::Portrait;
    so.software = o.software;
    so.physicsDebug = o.physicsDebug;
    if (o.windowSize.size() == 2) {
        so.windowWidth = o.windowSize[0];
        so.windowHeight = o.windowSize[1];
    }
    const bool shooting = !o.screenshot.empty();
    // A photograph is taken after a given amount of game time, whatever the machine's speed.
    if (shooting) so.fixedFrameSeconds = 1.0f / 60.0f;
    std::string error;
    auto backend = Engine::SdlBackend::Create(world, so, &error);
    if (!backend) {
        Engine::Log::Error("[rovanter] no window (" + error + "); run with --headless, or set SDL_VIDEODRIVER=offscreen");
        return 1;
    }
    Engine::AudioDevice::Install(world);
    if (o.rehearse) return RunRehearsalInWindow(world, *backend, o);
    // The window decides the screen size before the scene lays itself out.
    if (!world.LoadSceneNow(o.scene)) return 2;
    Engine::RunOptions run;
    run.maxFrames = o.frames;
    bool popupOpened = o.popup.empty();
    run.afterFrame = [&](Engine::World& w) {
        // A preview popup opens once the scene's first frame has set the popups up.
        if (!popupOpened && w.time.frameCount >= 2)
            popupOpened = o.scene == Rovanter::kInventoryPreviewSceneName ? Rovanter::OpenInventoryPreview(w, o.popup)
                                                                          : Rovanter::OpenPreviewPopup(w, o.popup);
    };
    if (shooting) {
        const std::int64_t lastFrame =
            o.screenshotDelay >= 0 ? static_cast<std::int64_t>(std::ceil(o.screenshotDelay / so.fixedFrameSeconds - 1e-6))
                                   : std::max<std::int64_t>(o.screenshotFrames, 1);
        auto request = [&, lastFrame, requested = false](Engine::World& w) mutable {
            if (requested || w.time.frameCount + 1 < lastFrame) return;
            backend->ScreenshotNextFrame(o.screenshot);
            requested = true;
        };
        request(world);
        run.afterFrame = [&, request, open = run.afterFrame](Engine::World& w) mutable {
            open(w);
            request(w);
        };
        run.stopWhen = [&](Engine::World&) { return backend->ScreenshotTaken(); };
    }
    Engine::RunFrames(world, *backend, run);
    if (shooting && !backend->ScreenshotOk()) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Rovanter: plays location-based adventure scenarios"};
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--frames", o.frames, "Stop after this many frames");
    app.add_option("--screenshot", o.screenshot, "Write what the window shows to this PNG file, then quit");
    app.add_option("--screenshot-frames", o.screenshotFrames, "Take the screenshot at this frame (default 1)");
    app.add_option("--screenshot-delay", o.screenshotDelay, "Take the screenshot after this many seconds of game time");
    app.add_flag("--landscape", o.landscape, "Hold the phone sideways");
    app.add_flag("--software", o.software, "Draw without the GPU");
    app.add_flag("--physics-debug", o.physicsDebug, "Outline physics colliders and mark their contacts");
    app.add_option("--window-size", o.windowSize, "Window width and height in pixels")->expected(2);
    app.add_option("--scene", o.scene, "Engine scene to show: Sample (default), TemplatePreview or InventoryPreview");
    app.add_option("--popup", o.popup, "Open a view of a preview: tutorial, win, lose, loot or pass (TemplatePreview); list or item (InventoryPreview)");
    app.add_flag("--rehearse", o.rehearse, "Play every scene of the demo through touches, then quit (exit 1 if one is not solved)");
    app.add_option("--screenshots", o.screenshotsDir, "With --rehearse in the window: a PNG of each solved scene in this folder");
    std::string inspectFile;
    CLI::App* inspect = Rovanter::App::AddInspect(app, inspectFile);
    Rovanter::App::StartupOptions startup;
    Rovanter::App::AddStartupOptions(app, startup);
    CLI11_PARSE(app, argc, argv);
    if (*inspect) return Rovanter::App::RunInspect(inspectFile);
    if (startup.Requested()) return Rovanter::App::RunStartup(startup);

    Engine::World world;
    Engine::UISystem::Install(world);
    RegisterScenes(world);
    if (o.headless && !o.screenshot.empty()) {
        Engine::Log::Error("[rovanter] --screenshot needs the window; drop --headless");
        return 2;
    }
    return o.headless ? RunHeadless(world, o) : RunWindow(world, o);
}
