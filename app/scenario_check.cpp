/*
 * Looks for trouble in a scenario in three passes that add to one list of findings: the document
 * on its own, the files behind its assets, and a trial configuration of its scenes in a world
 * without play. RunCheck drives them in that order, after starting the database and running frames
 * until the scenario is ready or the start has stopped. The first two passes work from the
 * scenario alone and need no world. One blocking finding is enough to change the verdict and the
 * exit code; the others are warnings.
 */
#include "app/scenario_check.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "app/startup_world.h"
#include "configuration/scenario_updater.h"
#include "engine/app/backend.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "minigames/all_games.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter::App {
namespace {

std::string Text(const std::optional<std::string>& value) { return value.value_or(""); }

struct Place {
    const Stage* stage;
    const Scene* scene;
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast matters where char is signed: the bytes of an accented letter are
                // negative there and would pass for control characters. With it they go through
                // unchanged, while byte 1 becomes a backslash and u0001, six characters and a
                // terminator that fit the buffer of eight.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

bool IsFileKind(AssetKind kind) { return kind == AssetKind::Image || kind == AssetKind::Audio || kind == AssetKind::Video; }

}  // namespace

bool CheckReport::Blocking() const {
    return std::ranges::any_of(findings, [](const CheckFinding& f) { return f.blocking; });
}

std::vector<CheckFinding> CheckScenarioDocument(const Scenario& scenario, const std::function<bool(std::string_view)>& hasGame) {
    std::vector<CheckFinding> findings;
    std::map<std::string, Place> byKey;
    std::vector<Place> all;
    for (const Stage& stage : scenario.stages)
        for (const Scene& scene : stage.scenes) {
            all.push_back({&stage, &scene});
            // The flow takes the first scene with a key in document order.
            if (scene.key) byKey.emplace(*scene.key, Place{&stage, &scene});
        }
    auto add = [&](const Place* at, std::string kind, std::string message, bool blocking) {
        findings.push_back({at ? Text(at->stage->key) : "", at ? Text(at->scene->key) : "", std::move(kind), std::move(message), blocking});
    };
    if (all.empty()) {
        add(nullptr, "no-scene", "the scenario has no scene to play", true);
        return findings;
    }

    for (const Place& p : all) {
        const std::string type = Text(p.scene->type);
        if (!hasGame(type))
            add(&p, "no-game", "the type " + Quoted(type) + " has no game in this player: the scene would be passed", false);
        // A key left out or blank is accepted; only one that holds text and matches no scene is
        // reported.
        for (const auto& [name, key] : {std::pair{"success", &p.scene->successSceneKey}, std::pair{"failure", &p.scene->failureSceneKey}})
            if (!Text(*key).empty() && !byKey.contains(*(*key)))
                add(&p, "dangling-key", std::string("the ") + name + " key " + Quoted(**key) + " names no scene", false);
    }

    // What a player can reach: each stage's entry from the map, or the first scene without a
    // map; then every success and failure key.
    std::vector<const Scene*> todo;
    // Picks the item with the smallest order, for stages and scenes alike, or null for an empty
    // list. The comparison is strict, so on a tie the earlier one in the list stays: orders 3, 1,
    // 1 give the second item.
    auto lowest = [](const auto& list) {
        const auto* best = list.empty() ? nullptr : &list.front();
        for (const auto& item : list)
            if (item.order < best->order) best = &item;
        return best;
    };
    if (scenario.isMapBased) {
        for (const Stage& stage : scenario.stages)
            if (const Scene* entry = stage.Item(1) ? stage.Item(1) : lowest(stage.scenes)) todo.push_back(entry);
    } else if (const Stage* first = lowest(scenario.stages)) {
        if (const Scene* entry = lowest(first->scenes)) todo.push_back(entry);
    }
    // Holds the scenes already visited. Inserting before following the keys is what ends the walk
    // when keys lead back, as in A to B to A: the second A is dropped.
    std::set<const Scene*> reached;
    while (!todo.empty()) {
        const Scene* scene = todo.back();
        todo.pop_back();
        if (!reached.insert(scene).second) continue;
        for (const auto* key : {&scene->successSceneKey, &scene->failureSceneKey})
            if (auto it = byKey.find(Text(*key)); it != byKey.end()) todo.push_back(it->second.scene);
    }
    for (const Place& p : all)
        if (!reached.contains(p.scene)) add(&p, "unreached", "no key and no stage entry leads to this scene", false);

    // A chain of success keys that comes back on itself never lets the player out.
    std::set<const Scene*> reported;
    // Follows success keys from every scene until they lead nowhere, which is a way out, or meet a
    // scene already in the chain. That scene is where the loop closes and need not be the start: A
    // -> B -> C -> B stops at B, and the message gives B -> C -> B. Failure keys play no part.
    for (const Place& p : all) {
        std::vector<const Scene*> chain;
        const Scene* at = p.scene;
        while (at != nullptr && std::ranges::find(chain, at) == chain.end()) {
            chain.push_back(at);
            auto it = byKey.find(Text(at->successSceneKey));
            at = it == byKey.end() ? nullptr : it->second.scene;
        }
        // The members of a loop are remembered, so coming into it again from B, C or another scene
        // leading there adds no second finding.
        if (at == nullptr || reported.contains(at)) continue;
        std::string loop;
        for (auto it = std::ranges::find(chain, at); it != chain.end(); ++it) {
            reported.insert(*it);
            loop += Text((*it)->key) + " -> ";
        }
        loop += Text(at->key);
        const Place* start = nullptr;
        for (const Place& q : all)
            if (q.scene == at) start = &q;
        add(start, "success-cycle", "the success keys go round: " + loop, true);
    }

    // Texts: each key of a scene needs one in the scenario's language (or in none).
    const std::string language = Text(scenario.language);
    for (const Place& p : all) {
        // One entry per text key, true once some asset gives it a usable value. With the scenario
        // in "fr", a key with a blank "fr" text and a filled "en" one stays false; a filled text
        // with no language would make it true.
        std::map<std::string, bool> found;
        for (const Asset& asset : p.scene->assets) {
            if (asset.kind != AssetKind::Text) continue;
            bool& ok = found[Text(asset.key)];
            const std::string lang = Text(asset.language);
            ok = ok || ((lang.empty() || lang == language) && !Text(asset.value).empty());
        }
        for (const auto& [key, ok] : found)
            if (!ok) add(&p, "missing-text", "the text " + Quoted(key) + " has none in " + Quoted(language), false);
    }
    return findings;
}

// Relies on localPath, so the scenario's files must have been fetched before the call. File assets
// with no value are passed over, and each finding made here is blocking.
std::vector<CheckFinding> CheckScenarioFiles(const Scenario& scenario) {
    std::vector<CheckFinding> findings;
    for (const Stage& stage : scenario.stages)
        for (const Scene& scene : stage.scenes)
            for (const Asset& asset : scene.assets) {
                if (!IsFileKind(asset.kind) || Text(asset.value).empty()) continue;
                auto add = [&](std::string kind, std::string message) {
                    findings.push_back({Text(stage.key), Text(scene.key), std::move(kind), std::move(message), true});
                };
                const std::string path = Text(asset.localPath);
                std::error_code ec;
                // With the error code, a path that cannot be examined counts as missing rather
                // than throwing.
                if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
                    add("missing-file", "the file of " + Quoted(Text(asset.key)) + " (" + Text(asset.value) + ") is not on the device");
                    continue;
                }
                // Sound and video are checked for presence only; pictures are read whole and
                // decoded.
                if (asset.kind != AssetKind::Image) continue;
                std::ifstream in(path, std::ios::binary);
                const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
                const Engine::DecodedImage image = Engine::DecodeImage(bytes);
                if (!image.ok()) add("bad-file", "the picture " + Quoted(Text(asset.key)) + " does not decode: " + image.error);
            }
    return findings;
}

std::string ReportText(const CheckReport& report) {
    std::string out = "Scenario " + std::to_string(report.scenarioId) + (report.title.empty() ? "" : " (" + report.title + ")") + "\n";
    for (const CheckFinding& f : report.findings) {
        out += std::string(f.blocking ? "  error   " : "  warning ") + f.kind;
        if (!f.scene.empty()) out += " scene=" + f.scene;
        if (!f.stage.empty()) out += " stage=" + f.stage;
        out += ": " + f.message + "\n";
    }
    const auto errors = std::ranges::count_if(report.findings, [](const CheckFinding& f) { return f.blocking; });
    out += std::to_string(errors) + " error(s), " + std::to_string(report.findings.size() - static_cast<std::size_t>(errors)) +
           " warning(s): " + (report.Blocking() ? "a player would be stopped" : "nothing would stop a player") + "\n";
    return out;
}

std::string ReportJson(const CheckReport& report) {
    // Puts the whole report on one line. Free text goes through JsonString; the comma is written
    // before each finding but the first, so an empty list gives [].
    std::string out = "{\"scenario\":" + std::to_string(report.scenarioId) + ",\"title\":" + JsonString(report.title) +
                      ",\"blocking\":" + (report.Blocking() ? "true" : "false") + ",\"findings\":[";
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        const CheckFinding& f = report.findings[i];
        out += std::string(i ? "," : "") + "{\"kind\":" + JsonString(f.kind) + ",\"stage\":" + JsonString(f.stage) +
               ",\"scene\":" + JsonString(f.scene) + ",\"blocking\":" + (f.blocking ? "true" : "false") +
               ",\"message\":" + JsonString(f.message) + "}";
    }
    return out + "]}\n";
}

// Needs options.scenario to hold an id. Settings with errors end it before a world exists; an
// unreadable scenario ends it before a report is printed.
int RunCheck(const StartupOptions& options, bool json) {
    auto loaded = Engine::LoadSettings(options.settings);
    for (const std::string& error : loaded.errors) Engine::Log::Error("[Settings] " + error);
    if (!loaded.Ok()) return 2;
    Engine::SetPictureLimits({loaded.settings.maxPictureSide, loaded.settings.pictureBudgetBytes});
    StartupWorld startup(loaded.settings, /*play=*/false);
    Engine::World& world = startup.World();
    ScenarioDataBase& db = startup.Database(*options.scenario);
    db.StartInit();
    Engine::HeadlessBackend backend;
    Engine::RunOptions run;
    // Two ways out of the frame loop: the scenario is running, or its start has stopped. The
    // second keeps a failed start from holding the loop, and the test after it tells the two
    // apart.
    run.stopWhen = [&](Engine::World&) { return db.state() == ScenarioDataBase::State::Running || db.StartupStopped(); };
    run.afterFrame = [&](Engine::World&) { startup.WaitForNetwork(); };
    Engine::RunFrames(world, backend, run);
    const Scenario* scenario = db.CurrentScenario();
    if (db.state() != ScenarioDataBase::State::Running || scenario == nullptr) {
        Engine::Log::Error("[check] scenario " + std::to_string(*options.scenario) + " could not be read");
        return 1;
    }

    CheckReport report;
    report.scenarioId = *options.scenario;
    report.title = Text(scenario->name);
    const GameRegistry& games = AllGames();
    report.findings = CheckScenarioDocument(*scenario, [&](std::string_view type) { return games.Find(type) != nullptr; });
    for (CheckFinding& f : CheckScenarioFiles(*scenario)) report.findings.push_back(std::move(f));

    // Each scene configured as the flow would, without a frame played: what its configuration
    // step logs against its values is collected for that scene.
    const std::vector<SceneType> rows = SceneTypesOf(games);
    for (const Stage& stage : scenario->stages)
        for (const Scene& scene : stage.scenes) {
            const auto row = std::ranges::find(rows, Text(scene.type), &SceneType::type);
            // A type with no row has no scene to load, and AR scenes are left out, so neither gets
            // configuration findings.
            if (row == rows.end() || row->isArCoreOrArKit) continue;
            if (!world.LoadSceneNow(row->path)) continue;
            // The configurator lives in the scene: each load has its own.
            ScenarioUpdater* updater = ScenarioUpdater::Instance(world);
            if (updater == nullptr) continue;
            // The current scene, the games and the game found in the loaded scene are put in place
            // before LaunchScene, which is itself handed only the scene and the scenario.
            db.Running().SetCurrentScene(&scene);
            updater->games = &games;
            updater->game = world.FindObjectOfType<Orvik::MiniGames::MiniGame>(true);
            // Created after the load and anew for each scene, so lines logged while loading are
            // not collected and one scene's lines are not put down to another.
            Engine::LogCapture capture;
            updater->LaunchScene(scene, *scenario);
            for (const Engine::LogLine& line : capture.Lines())
                if (line.level == Engine::LogLevel::Warning || line.level == Engine::LogLevel::Error)
                    report.findings.push_back({Text(stage.key), Text(scene.key), "configuration", line.text, false});
            // The flow would pass it: the player could not play it.
            if (updater->Refused())
                report.findings.push_back({Text(stage.key), Text(scene.key), "refused",
                                           "the scene is refused: " + *updater->Refusal(), true});
        }

    const std::string text = json ? ReportJson(report) : ReportText(report);
    std::fputs(text.c_str(), stdout);
    // The same test that words the report's verdict sets the exit code, so warnings alone still
    // give 0.
    return report.Blocking() ? 1 : 0;
}

}  // namespace Rovanter::App
