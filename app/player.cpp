// The player: the window on the bundled demo, headless start-up and rehearsal, for both player
// executables, which differ only in their window (see player.h).
//
// Exit codes: 0 done; 1 the run failed (a scene not solved, no window, start-up stopped);
// 2 the command line cannot be followed (each case says why); 70 an error nobody expected.
#include "app/player.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/command_line.h"
#include "app/inspect.h"
#include "app/inventory_preview_scene.h"
#include "app/menu/in_scene_menu.h"
#include "app/menu/menu_scene.h"
#include "app/playground_scene.h"
#include "app/rehearsal.h"
#include "app/sample_scene.h"
#include "app/scenario_check.h"
#include "app/scenario_presenter.h"
#include "app/scenario_rehearsal.h"
#include "app/stage_map_scene.h"
#include "app/startup_world.h"
#include "app/startup_command.h"
#include "app/template_preview_scene.h"
#include "engine/app/backend.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "minigames/all_games.h"
#include "narrative/localisation/language_choice.h"

namespace Rovanter::App {
namespace {

using Options = PlayerOptions;

// A requested view that is not on screen after this much game time will never be.
constexpr double kViewTimeoutSeconds = 10;

// The player's own scenes, beside the games' and the map that StartupWorld registers.
void RegisterPlayerScenes(Engine::World& world, const Engine::Settings& settings) {
    Rovanter::RegisterSampleScene(world);
    Rovanter::RegisterTemplatePreviewScene(world, Rovanter::AllGames());
    Rovanter::RegisterInventoryPreviewScene(world);
    Rovanter::RegisterPlaygroundScene(world);
    Rovanter::RegisterMenuScenes(world, settings);
}

// What --scene may name: the player's own scenes, then one per game scene type.
std::vector<std::string_view> SceneNames() {
    std::vector<std::string_view> names = {Rovanter::kSampleSceneName,       Rovanter::kTemplatePreviewSceneName,
                                           Rovanter::kInventoryPreviewSceneName, Rovanter::kPlaygroundSceneName,
                                           Rovanter::kMenuSceneName,             Rovanter::kEndScreenPreviewSceneName};
    for (const auto& game : Rovanter::AllGames().Games())
        for (const auto& type : game.sceneTypes) names.emplace_back(type);
    return names;
}

// Opens the requested view of a preview scene once its first frame has set the popups up, and
// tells when it is on screen (opened, its opening animation played).
class RequestedView {
public:
    explicit RequestedView(const Options& o) : scene_(o.scene), view_(o.popup) {}
    bool Requested() const { return !view_.empty(); }
    void AfterFrame(Engine::World& w) {
        if (!Requested() || shown_) return;
        if (!opened_ && w.time.frameCount >= 2) {
            opened_ = Open(w);
            openedAt_ = w.time.time;
        }
        if (opened_) shown_ = TemplatePopup() ? Rovanter::PreviewPopupShown(w, view_) : w.time.time - openedAt_ >= kSettleSeconds;
        if (!shown_ && w.time.time > kViewTimeoutSeconds) failed_ = true;
    }
    bool Shown() const { return !Requested() || shown_; }
    bool Failed() const { return failed_; }
    std::string Describe() const { return "the view " + view_ + " of " + scene_; }

private:
    // Views without an opening animation of their own to wait for (the inventory screen, the
    // menu's views, the in-scene menu's slide) are shown once this much game time has passed.
    static constexpr double kSettleSeconds = 0.6;

    bool InSceneMenu() const { return view_ == "menu" || view_ == "settings"; }
    bool TemplatePopup() const { return scene_ == Rovanter::kTemplatePreviewSceneName && !InSceneMenu(); }
    bool Open(Engine::World& w) const {
        if (InSceneMenu()) return Rovanter::OpenInSceneMenuPreview(w, view_ == "settings");
        if (scene_ == Rovanter::kInventoryPreviewSceneName) return Rovanter::OpenInventoryPreview(w, view_);
        if (scene_ == Rovanter::kMenuSceneName) return Rovanter::OpenMenuView(w, view_);
        return Rovanter::OpenPreviewPopup(w, view_);
    }

    std::string scene_, view_;
    bool opened_ = false, shown_ = false, failed_ = false;
    double openedAt_ = 0;
};

int RunHeadless(Engine::World& world, const Options& o) {
    if (!world.LoadSceneNow(o.scene)) return kBadCommandLine;
    Engine::HeadlessBackend backend;
    RequestedView view(o);
    Engine::RunOptions run{o.frames < 0 ? 60 : o.frames, nullptr, [&](Engine::World& w) { view.AfterFrame(w); }};
    const auto ran = Engine::RunFrames(world, backend, run);
    Engine::Log::Info("Scene " + o.scene + " ran " + std::to_string(ran) + " frames without a window");
    return 0;
}

int RunWindow(Engine::World& world, const Options& o, const OpenWindow& open) {
    const bool shooting = !o.screenshot.empty();
    std::string error;
    auto backend = open(world, o, shooting, &error);
    if (!backend) {
        Engine::Log::Error("[rovanter] no window (" + error + "); run with --headless, or set SDL_VIDEODRIVER=offscreen");
        return 1;
    }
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
            o.screenshotDelay >= 0 ? static_cast<std::int64_t>(std::ceil(o.screenshotDelay / kPhotographFrameSeconds - 1e-6))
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

// One scenario rehearsed through the flow, headless or in a window of its own.
bool RehearseOne(const Options& o, const Engine::Settings& settings, int scenarioId, const std::string& screenshotsDir,
                 const OpenWindow& open) {
    std::unique_ptr<PlayerWindow> backend;
    bool closed = false;
    Rovanter::App::ScenarioRehearsal rehearsal;
    rehearsal.scenarioId = scenarioId;
    rehearsal.settings = settings;
    rehearsal.setUpWorld = [&](Engine::World& world) {
        if (o.headless) return;
        std::string error;
        backend = open(world, o, false, &error);
        if (!backend) Engine::Log::Warning("[rovanter] no window (" + error + "); the rehearsal goes on without one");
    };
    rehearsal.hooks.screenshotsDir = screenshotsDir;
    rehearsal.hooks.present = [&](Engine::World& w) {
        if (!backend) return;
        if (!closed && !backend->PumpEvents(w)) closed = true;
        backend->Present(w);
    };
    rehearsal.hooks.screenshot = [&](const std::string& file) {
        if (!backend) return false;
        backend->ScreenshotNextFrame(file);
        backend->Present(*Engine::World::Current());
        return backend->ScreenshotOk();
    };
    return Rovanter::App::RehearseScenario(rehearsal).Ok();
}

// `--rehearse` alone: every scenario of the menu in turn, each from a data folder of its own
// made empty for it (nothing one leaves behind helps the next), removed afterwards.
int RehearseEveryScenario(const Options& o, const StartupOptions& startup, const OpenWindow& open) {
    auto loaded = Engine::LoadSettings(startup.settings);
    for (const std::string& error : loaded.errors) Engine::Log::Error("[Settings] " + error);
    if (!loaded.Ok()) return kBadCommandLine;
    Engine::SetPictureLimits({loaded.settings.maxPictureSide, loaded.settings.pictureBudgetBytes});
    if (loaded.settings.scenarios.empty()) {
        Engine::Log::Error("[rehearse] the menu lists no scenario");
        return 1;
    }
    std::string failed;
    for (const Engine::ScenarioListing& listing : loaded.settings.scenarios) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rovanter-rehearse-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Engine::Log::Error("[rehearse] no clean data folder under " + std::filesystem::temp_directory_path().string());
            return 1;
        }
        const std::filesystem::path folder = pattern;
        Engine::Settings settings = loaded.settings;
        settings.dataDir = folder;
        Engine::Log::Info("[rehearse] scenario " + std::to_string(listing.id) + " from the clean data folder " + folder.string());
        const std::string shots = o.screenshotsDir.empty() ? std::string()
                                                           : (std::filesystem::path(o.screenshotsDir) / std::to_string(listing.id)).string();
        const bool ok = RehearseOne(o, settings, listing.id, shots, open);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (!ok) failed += (failed.empty() ? "" : " ") + std::to_string(listing.id);
    }
    if (!failed.empty()) Engine::Log::Error("[rehearse] not played through: scenario " + failed);
    return failed.empty() ? 0 : 1;
}

// `--scenario ID` with --rehearse (headless or in the window), or played in the window.
int RunScenario(const Options& o, const StartupOptions& startup, const OpenWindow& open) {
    auto loaded = Engine::LoadSettings(startup.settings);
    for (const std::string& error : loaded.errors) Engine::Log::Error("[Settings] " + error);
    if (!loaded.Ok()) return kBadCommandLine;
    Engine::SetPictureLimits({loaded.settings.maxPictureSide, loaded.settings.pictureBudgetBytes});
    if (o.rehearse) return RehearseOne(o, loaded.settings, *startup.scenario, o.screenshotsDir, open) ? 0 : 1;
    std::unique_ptr<PlayerWindow> backend;
    std::string windowError;
    auto openWindow = [&](Engine::World& world) { backend = open(world, o, false, &windowError); };
    Rovanter::App::StartupWorld startupWorld(loaded.settings);
    Engine::World& world = startupWorld.World();
    RegisterPlayerScenes(world, loaded.settings);
    Rovanter::App::ScenarioPresenter presenter(world, startupWorld.Services());
    openWindow(world);
    if (!backend) {
        Engine::Log::Error("[rovanter] no window (" + windowError + "); run with --headless, or set SDL_VIDEODRIVER=offscreen");
        return 1;
    }
    Rovanter::ScenarioDataBase& db = startupWorld.Database(*startup.scenario);
    db.ForceUpdateJson = startup.forceUpdate;
    db.StartInit();
    Engine::RunOptions run;
    run.maxFrames = o.frames;
    run.afterFrame = [&](Engine::World&) { startupWorld.WaitForNetwork(); };
    Engine::RunFrames(world, *backend, run);
    return db.StartupStopped() ? 1 : 0;
}

}  // namespace

int RunPlayer(int argc, char** argv, const OpenWindow& open) {
    Engine::KeepFreedHeap();
    CommandLine line;
    if (const int code = Parse(line, argc, argv); code >= 0) return code;
    const Options& o = line.o;
    const StartupOptions& startup = line.startup;
    if (auto level = Engine::ParseLogLevel(o.logLevel)) Engine::Log::SetVerbosity(*level);
    if (o.throwForTest) throw std::runtime_error("the test hook threw");
    if (*line.inspect) return RunInspect(line.inspectFile);
    if (*line.check) {
        if (!startup.Requested()) {
            Engine::Log::Error("[rovanter] check needs --scenario ID");
            return kBadCommandLine;
        }
        return Rovanter::App::RunCheck(startup, line.checkJson);
    }

    const auto errors = CheckCommandLine(o, startup, SceneNames());
    for (const auto& e : errors) Engine::Log::Error("[rovanter] " + e);
    if (!errors.empty()) return kBadCommandLine;

    // A fed microphone: SDL's disk driver reads the recording as the capture device (from its
    // start at each opening) and writes the speaker's sound to nowhere.
    if (!o.microphone.empty()) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILEIN", std::filesystem::absolute(o.microphone).c_str(), 1);
        ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        Engine::Log::Info("[rovanter] the microphone hears " + o.microphone);
    }

    // Photographs need something drawn: a headless rehearsal that keeps them draws offscreen.
    Options run = o;
    if (run.headless && run.rehearse && !run.screenshotsDir.empty()) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        run.headless = false;
        run.software = true;
        Engine::Log::Info("[rovanter] --headless with --screenshots: the rehearsal is drawn offscreen");
    }
    if (run.rehearse && !startup.Requested()) return RehearseEveryScenario(run, startup, open);
    if (startup.Requested() && (run.rehearse || !run.headless)) return RunScenario(run, startup, open);
    if (startup.Requested()) return Rovanter::App::RunStartup(startup);
    auto loaded = Engine::LoadSettings(startup.settings);
    for (const std::string& error : loaded.errors) Engine::Log::Error("[Settings] " + error);

    // The same world as a scenario started with --scenario: the menu's play button goes
    // through the same flow, views and records.
    Rovanter::App::StartupWorld player(loaded.settings);
    Engine::World& world = player.World();
    RegisterPlayerScenes(world, loaded.settings);
    Rovanter::App::ScenarioPresenter presenter(world, player.Services());
    Orvik::Utility::StartInterfaceLanguage(world);
    return run.headless ? RunHeadless(world, run) : RunWindow(world, run, open);
}

}  // namespace Rovanter::App
