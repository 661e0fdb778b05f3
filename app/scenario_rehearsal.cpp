#include "app/scenario_rehearsal.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>
#include <unistd.h>

#include "app/scenario_presenter.h"
#include "app/stage_map_scene.h"
#include "app/startup_world.h"
#include "engine/app/harness.h"
#include "engine/core/log.h"
#include "engine/media/gallery.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/event_system.h"
#include "minigames/all_games.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter::App {
namespace {

// Waiting for the next scene after a result: a few popups' animations at most.
constexpr float kNextSceneSeconds = 30;
constexpr float kStartupSeconds = 600;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Keys come from the scenario's document: only letters, digits, '-' and '_' reach a file name.
std::string FileSafe(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out.push_back(plain ? c : '_');
        if (out.size() >= 48) break;
    }
    return out.empty() ? "scene" : out;
}

std::string Fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

int Warnings(const Engine::LogCapture& log) {
    return static_cast<int>(log.Texts(Engine::LogLevel::Warning).size() + log.Texts(Engine::LogLevel::Error).size());
}

// Waits for the flow's next scene (or its end), closing the notices that open on the way with
// their button; false when nothing comes.
bool NextScene(Engine::Harness& h, const ScenarioPresenter& presenter, const std::function<bool()>& arrived) {
    constexpr int kMostNotices = 16;
    for (int notices = 0; notices <= kMostNotices; ++notices) {
        if (!h.Until([&] { return presenter.OpenNoticeButton() != nullptr || arrived(); }, kNextSceneSeconds)) return false;
        Engine::Button* ok = presenter.OpenNoticeButton();
        if (ok == nullptr) return true;
        h.Snapshot("notice");
        h.Tap(ok->GetGameObject());
        h.Frames(2);
    }
    return false;
}

}  // namespace

RehearsalResult RehearseScenario(const ScenarioRehearsal& r) {
    RehearsalResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    StartupWorld startup(r.settings);
    Engine::World& world = startup.World();
    // Pictures a rehearsal saves stay in its data folder, and nothing is handed to the desktop.
    auto& media = world.AddSystem<Engine::MediaServices>();
    media.gallery = std::make_shared<Engine::DesktopGallery>(Engine::PlatformServices::Of(world).persistentData->Path() / "Pictures");
    media.shareSheet = std::make_shared<Engine::LoggedShareSheet>();
    if (r.setUpWorld) r.setUpWorld(world);
    ScenarioServices& services = startup.Services();
    // The scenes are played with what a player has around them: the in-scene menu, the
    // notices (closed as a player would, with their button), the end screen.
    ScenarioPresenter presenter(world, services);
    ScenarioDataBase& db = startup.Database(r.scenarioId);

    Engine::Harness h(world);
    h.afterFrame = [&](Engine::World& w) {
        startup.WaitForNetwork();
        if (r.hooks.present) r.hooks.present(w);
    };
    int shot = 0;
    std::string shotScene = "start";
    h.onSnapshot = [&](std::string_view label) {
        if (r.hooks.screenshotsDir.empty() || !r.hooks.screenshot) return;
        std::error_code ec;
        std::filesystem::create_directories(r.hooks.screenshotsDir, ec);
        char index[16];
        std::snprintf(index, sizeof index, "%03d", ++shot);
        const auto file = std::filesystem::path(r.hooks.screenshotsDir) /
                          (std::string(index) + "-" + shotScene + "-" + FileSafe(label) + ".png");
        if (!r.hooks.screenshot(file.string())) Engine::Log::Warning("[rehearse] no screenshot " + file.string());
    };

    auto stageKey = [&] {
        const Stage* stage = db.Running().CurrentStage();
        return stage && stage->key ? *stage->key : std::string();
    };
    auto line = [&](const Scene& scene, const std::string& outcome, double seconds, int warnings,
                    const std::string& stage) {
        ++result.scenes;
        Print("[rehearse] stage=" + stage + " scene=" + scene.key.value_or("") + " type=" + scene.type.value_or("") +
              " outcome=" + outcome + " game_s=" + Fixed(seconds, 1) + " rss_mb=" + Fixed(ResidentMegabytes(), 1) +
              " warnings=" + std::to_string(warnings));
    };
    int launches = 0;
    services.onSceneLaunched = [&](const Scene&) { ++launches; };
    services.onScenePassed = [&](const Scene& scene, bool ar) {
        if (!ar) ++result.skipped;
        line(scene, ar ? "passed" : "skipped", 0, 1, stageKey());
    };
    // A refusal comes while the solver still plays the scene before it (its win leads on):
    // its line waits for that scene's own, so that the lines keep the order of play.
    bool solving = false;
    std::vector<std::function<void()>> refusedLines;
    services.onSceneRefused = [&](const Scene& scene, const std::string&) {
        ++result.refused;
        auto print = [&line, scene, stage = stageKey()] { line(scene, "refused", 0, 1, stage); };
        if (solving) refusedLines.push_back(std::move(print));
        else print();
    };

    db.StartInit();
    h.Until([&] { return db.state() == ScenarioDataBase::State::Running || db.StartupStopped(); }, kStartupSeconds);
    const double start = world.time.time;
    std::size_t sceneCount = 0;
    if (const Scenario* scenario = db.CurrentScenario())
        for (const Stage& stage : scenario->stages) sceneCount += stage.scenes.size();
    // A scenario's scenes, each visited a few times (failures, revisits); past that it loops.
    const std::size_t maxVisits = 4 * sceneCount + 4;
    std::size_t visits = 0;
    int seen = 0;
    while (db.state() == ScenarioDataBase::State::Running && world.time.time - start < r.maxGameSeconds) {
        if (!NextScene(h, presenter, [&] { return launches > seen || db.Flow().Ended(); })) {
            if (const Scene* scene = db.CurrentScene()) line(*scene, "stuck", 0, 0, stageKey());
            ++result.stuck;
            break;
        }
        if (db.Flow().Ended()) {
            result.finished = true;
            shotScene = "end";
            h.Seconds(1);  // the end screen's own entrance
            h.Snapshot("end");
            break;
        }
        seen = launches;
        if (db.Running().OnMap()) {
            shotScene = "map";
            // The registry's map scene when there is one (it walks a geofenced scenario's
            // position to each stage), otherwise the built-in list.
            auto solveMap = AllGames().SolverFor(db.sceneMapType.type);
            if (solveMap ? solveMap(h) : SolveStageMap(h)) continue;
            auto* map = world.FindObjectOfType<BuiltInStageMap>();
            result.finished = map ? map->AllSolved() : services.stageMap && services.stageMap->IsScenarioFinished();
            if (!result.finished) ++result.stuck;
            h.Snapshot("end");
            break;
        }
        const Scene* scene = db.CurrentScene();
        if (scene == nullptr) break;
        const Scene record = *scene;  // the flow moves on while the solver plays
        const std::string stage = stageKey();
        shotScene = FileSafe(record.key.value_or("scene"));
        if (++visits > maxVisits) {
            Engine::Log::Error("[rehearse] the scenes go round in a cycle; the rehearsal stops");
            line(record, "stuck", 0, 0, stage);
            ++result.stuck;
            break;
        }
        auto solve = AllGames().SolverFor(record.type.value_or(""));
        const double sceneStart = world.time.time;
        const int warningsBefore = Warnings(h.log());
        h.Snapshot("start");
        if (!solve) {
            line(record, "skipped", 0, 0, stage);
            ++result.skipped;
            break;
        }
        solving = true;
        const bool won = solve(h);
        solving = false;
        const auto* game = world.FindObjectOfType<Orvik::MiniGames::MiniGame>();
        std::string outcome = won ? "won" : (game && game->IsGameLost() ? "lost" : "stuck");
        if (outcome == "lost") ++result.lost;
        if (outcome == "stuck") ++result.stuck;
        line(record, outcome, world.time.time - sceneStart, Warnings(h.log()) - warningsBefore, stage);
        for (auto& print : std::exchange(refusedLines, {})) print();
        if (outcome == "stuck") break;
    }
    for (auto& print : std::exchange(refusedLines, {})) print();
    result.coins = services.money ? services.money->MoneyValue : 0;
    result.items = services.ItemsOwned();
    result.gameSeconds = world.time.time;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Print("[rehearse] scenario=" + std::to_string(r.scenarioId) + " finished=" + (result.finished ? "yes" : "no") +
          " scenes=" + std::to_string(result.scenes) + " coins=" + std::to_string(result.coins) +
          " items=" + std::to_string(result.items));
    Engine::Log::Info("[rehearse] " + Fixed(result.gameSeconds, 1) + " s of game time in " + Fixed(result.wallSeconds, 1) +
                      " s (" + Fixed(result.wallSeconds > 0 ? result.gameSeconds / result.wallSeconds : 0, 1) +
                      " game seconds per second)");
    services.onSceneLaunched = nullptr;
    services.onScenePassed = nullptr;
    services.onSceneRefused = nullptr;
    return result;
}

}  // namespace Rovanter::App
