// The player executable: the window on the bundled demo, headless start-up, rehearsal and tools.
//
// Exit codes: 0 done; 1 the run failed (a scene not solved, no window, start-up stopped);
// 2 the command line cannot be followed (each case says why); 70 an error nobody expected.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

constexpr int kBadCommandLine = 2;
constexpr int kUnexpectedError = 70;
constexpr int kMaxWindowSide = 16384;
// A requested view that is not on screen after this much game time will never be.
constexpr double kViewTimeoutSeconds = 10;

struct Options {
    bool headless = false;
    std::int64_t frames = -1;
    std::string screenshot;
    std::int64_t screenshotFrames = 0;
    double screenshotDelay = -1;
    bool landscape = false;
    bool software = false;
    std::vector<int> windowSize;
    std::string scene = Rovanter::kSampleSceneName;
    std::string popup;
    bool rehearse = false;
    std::string screenshotsDir;
    bool throwForTest = false;
};

void RegisterScenes(Engine::World& world) {
    Rovanter::RegisterSampleScene(world);
    Rovanter::RegisterTemplatePreviewScene(world);
    Rovanter::RegisterInventoryPreviewScene(world);
}

std::string Join(std::span<const std::string_view> names) {
    std::string out;
    for (auto name : names) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// The views --popup may name for the chosen scene.
std::span<const std::string_view> ViewsOf(const std::string& scene) {
    if (scene == Rovanter::kTemplatePreviewSceneName) return Rovanter::kPreviewPopups;
    if (scene == Rovanter::kInventoryPreviewSceneName) return Rovanter::kInventoryPreviewViews;
    return {};
}

// A folder the player will write into: made now if missing, so that a bad path is reported
// before anything runs rather than as an exception halfway through.
std::string CheckWritableFolder(const std::string& flag, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return flag + " " + folder.string() + ": cannot make this folder" + (ec ? " (" + ec.message() + ")" : "");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return flag + " " + folder.string() + ": this folder is not writable";
    return {};
}

std::string CheckWritableFile(const std::string& flag, const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return flag + " " + file.string() + ": is a folder, not a file";
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return flag + " " + file.string() + ": the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return flag + " " + file.string() + ": the folder " + folder.string() + " is not writable";
    return {};
}

std::string CheckReadableFile(const std::string& flag, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return flag + " " + file.string() + ": no such file";
    if (::access(file.c_str(), R_OK) != 0) return flag + " " + file.string() + ": this file is not readable";
    return {};
}

// Everything the command line asks that cannot be done, checked before anything starts.
std::vector<std::string> CheckCommandLine(const Options& o, const Rovanter::App::StartupOptions& startup) {
    std::vector<std::string> errors;
    auto add = [&](std::string e) {
        if (!e.empty()) errors.push_back(std::move(e));
    };
    if (o.windowSize.size() == 2 && (std::ranges::any_of(o.windowSize, [](int v) { return v < 1 || v > kMaxWindowSide; })))
        add("--window-size needs a width and a height of 1 to " + std::to_string(kMaxWindowSide) + " pixels, got " +
            std::to_string(o.windowSize[0]) + " " + std::to_string(o.windowSize[1]));
    const std::string_view scenes[] = {Rovanter::kSampleSceneName, Rovanter::kTemplatePreviewSceneName,
                                       Rovanter::kInventoryPreviewSceneName};
    if (std::ranges::find(scenes, o.scene) == std::end(scenes))
        add("--scene " + o.scene + ": no such scene (" + Join(scenes) + ")");
    if (!o.popup.empty()) {
        const auto views = ViewsOf(o.scene);
        if (o.rehearse) add("--popup does not go with --rehearse, which plays the scenes itself");
        else if (views.empty()) add("--popup " + o.popup + ": the scene " + o.scene + " has no popups (try --scene " +
                                    Rovanter::kTemplatePreviewSceneName + " or " + Rovanter::kInventoryPreviewSceneName + ")");
        else if (std::ranges::find(views, o.popup) == views.end())
            add("--popup " + o.popup + ": not a view of " + o.scene + " (" + Join(views) + ")");
    }
    if (o.headless && !o.screenshot.empty()) add("--screenshot needs the window; drop --headless");
    if (!o.screenshot.empty()) add(CheckWritableFile("--screenshot", o.screenshot));
    if (!o.screenshotsDir.empty()) add(CheckWritableFolder("--screenshots", o.screenshotsDir));
    if (const auto& dir = startup.settings.dataDir) add(CheckWritableFolder("--data-dir", *dir));
    if (const auto& file = startup.settings.tokenFile) add(CheckReadableFile("--token-file", *file));
    if (const auto& file = startup.settings.caFile) add(CheckReadableFile("--ca-file", *file));
    return errors;
}

// Opens the requested view of a preview scene once its first frame has set the popups up, and
// tells when it is on screen (opened, its opening animation played).
class RequestedView {
public:
    explicit RequestedView(const Options& o) : scene_(o.scene), view_(o.popup) {}
    bool Requested() const { return !view_.empty(); }
    void AfterFrame(Engine::World& w) {
        if (!Requested() || shown_) return;
        const bool inventory = scene_ == Rovanter::kInventoryPreviewSceneName;
        if (!opened_ && w.time.frameCount >= 2)
            opened_ = inventory ? Rovanter::OpenInventoryPreview(w, view_) : Rovanter::OpenPreviewPopup(w, view_);
        // The inventory screen has no opening animation: the frame after it opened shows it laid out.
        if (opened_) shown_ = inventory ? ++framesOpen_ >= 2 : Rovanter::PreviewPopupShown(w, view_);
        if (!shown_ && w.time.time > kViewTimeoutSeconds) failed_ = true;
    }
    bool Shown() const { return !Requested() || shown_; }
    bool Failed() const { return failed_; }
    std::string Describe() const { return "the view " + view_ + " of " + scene_; }

private:
    std::string scene_, view_;
    bool opened_ = false, shown_ = false, failed_ = false;
    int framesOpen_ = 0;
};

int RunHeadless(Engine::World& world, const Options& o) {
    if (o.rehearse) return Rovanter::RunRehearsal(world, Rovanter::DemoRehearsal()) == 0 ? 0 : 1;
    if (!world.LoadSceneNow(o.scene)) return kBadCommandLine;
    Engine::HeadlessBackend backend;
    RequestedView view(o);
    Engine::RunOptions run{o.frames < 0 ? 60 : o.frames, nullptr, [&](Engine::World& w) { view.AfterFrame(w); }};
    const auto ran = Engine::RunFrames(world, backend, run);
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
    if (o.windowSize.size() == 2) {
        so.windowWidth = o.windowSize[0];
        so.windowHeight = o.windowSize[1];
    }
    const bool shooting = !o.screenshot.empty();
    // A photograph is taken after a given amount of game time, whatever the machine's speed;
    // a rehearsal runs as fast as it can.
    if (shooting) so.fixedFrameSeconds = 1.0f / 60.0f;
    so.frameLimit = !shooting && !o.rehearse;
    std::string error;
    auto backend = Engine::SdlBackend::Create(world, so, &error);
    if (!backend) {
        Engine::Log::Error("[rovanter] no window (" + error + "); run with --headless, or set SDL_VIDEODRIVER=offscreen");
        return 1;
    }
    Engine::AudioDevice::Install(world);
    if (o.rehearse) return RunRehearsalInWindow(world, *backend, o);
    // The window decides the screen size before the scene lays itself out.
    if (!world.LoadSceneNow(o.scene)) return kBadCommandLine;
    Engine::RunOptions run;
    run.maxFrames = o.frames;
    RequestedView view(o);
    run.afterFrame = [&](Engine::World& w) { view.AfterFrame(w); };
    if (shooting) {
        // Without a time of its own, the photograph waits for the requested view to be on screen.
        const bool timed = o.screenshotDelay >= 0 || o.screenshotFrames > 0 || !view.Requested();
        const std::int64_t lastFrame =
            o.screenshotDelay >= 0 ? static_cast<std::int64_t>(std::ceil(o.screenshotDelay / so.fixedFrameSeconds - 1e-6))
                                   : std::max<std::int64_t>(o.screenshotFrames, 1);
        auto request = [&, lastFrame, timed, requested = false](Engine::World& w) mutable {
            if (requested) return;
            if (timed ? w.time.frameCount + 1 < lastFrame : !view.Shown()) return;
            backend->ScreenshotNextFrame(o.screenshot);
            requested = true;
        };
        request(world);
        run.afterFrame = [&, request](Engine::World& w) mutable {
            view.AfterFrame(w);
            request(w);
        };
        run.stopWhen = [&](Engine::World&) { return backend->ScreenshotTaken() || view.Failed(); };
    }
    Engine::RunFrames(world, *backend, run);
    if (view.Failed()) {
        Engine::Log::Error("[rovanter] " + view.Describe() + " did not open within " +
                           std::to_string(static_cast<int>(kViewTimeoutSeconds)) + " s; no screenshot");
        return 1;
    }
    if (shooting && !backend->ScreenshotOk()) return 1;
    return 0;
}

int Run(int argc, char** argv) {
    CLI::App app{"Rovanter: plays location-based adventure scenarios"};
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    CLI::Option* screenshot =
        app.add_option("--screenshot", o.screenshot, "Write what the window shows to this PNG file, then quit");
    app.add_option("--screenshot-frames", o.screenshotFrames, "Take the screenshot at this frame (default: once the --popup view is open, else the first)")
        ->check(CLI::PositiveNumber)
        ->needs(screenshot);
    app.add_option("--screenshot-delay", o.screenshotDelay, "Take the screenshot after this many seconds of game time")
        ->check(CLI::NonNegativeNumber)
        ->needs(screenshot);
    app.add_flag("--landscape", o.landscape, "Hold the phone sideways");
    app.add_flag("--software", o.software, "Draw without the GPU");
    app.add_option("--window-size", o.windowSize, "Window width and height in pixels")->expected(2);
    app.add_option("--scene", o.scene, "Engine scene to show: Sample (default), TemplatePreview or InventoryPreview");
    app.add_option("--popup", o.popup, "Open a view of a preview: tutorial, win, lose, loot or pass (TemplatePreview); list or item (InventoryPreview)");
    CLI::Option* rehearse =
        app.add_flag("--rehearse", o.rehearse, "Play every scene of the demo through touches, then quit (exit 1 if one is not solved)");
    app.add_option("--screenshots", o.screenshotsDir,
                   "With --rehearse: a PNG of each solved scene in this folder (with --headless, drawn offscreen)")
        ->needs(rehearse);
    // Lets the tests prove that an exception nobody catches still ends in a message and an exit code.
    app.add_flag("--throw-for-test", o.throwForTest)->group("");
    std::string inspectFile;
    CLI::App* inspect = Rovanter::App::AddInspect(app, inspectFile);
    Rovanter::App::StartupOptions startup;
    Rovanter::App::AddStartupOptions(app, startup);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : kBadCommandLine;
    }
    if (o.throwForTest) throw std::runtime_error("the test hook threw");
    if (*inspect) return Rovanter::App::RunInspect(inspectFile);

    const auto errors = CheckCommandLine(o, startup);
    for (const auto& e : errors) Engine::Log::Error("[rovanter] " + e);
    if (!errors.empty()) return kBadCommandLine;
    if (startup.Requested()) return Rovanter::App::RunStartup(startup);

    // Photographs need something drawn: a headless rehearsal that keeps them draws offscreen.
    Options run = o;
    if (run.headless && run.rehearse && !run.screenshotsDir.empty()) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        run.headless = false;
        run.software = true;
        Engine::Log::Info("[rovanter] --headless with --screenshots: the rehearsal is drawn offscreen");
    }
    Engine::World world;
    Engine::UISystem::Install(world);
    RegisterScenes(world);
    return run.headless ? RunHeadless(world, run) : RunWindow(world, run);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[error] [rovanter] stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[error] [rovanter] stopped by an unexpected error\n");
    }
    return kUnexpectedError;
}
