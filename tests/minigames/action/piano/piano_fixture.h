// A piano or music scene built as the flow builds it and configured from a scene record whose
// files are written by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/action/piano/descriptor.h"
#include "minigames/action/piano/piano_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace PianoTesting {
using namespace Rovanter;
using Orvik::MiniGames::GameState;

// An empty `refKey` or `tag` is skipped, so the asset keeps its default there and looks like a
// record that never carried the field.
inline Asset A(std::string key, std::string value, std::string type = "Text", std::string refKey = "", std::string tag = "") {
    Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType(std::move(type));
    if (!refKey.empty()) a.refKey = std::move(refKey);
    if (!tag.empty()) a.tag = std::move(tag);
    return a;
}

// The process id in the name keeps test programs running side by side out of each other's files.
// Within one process the tests share the folder, so two tests writing the same file name write the
// same file.
inline std::filesystem::path Dir() {
    auto dir = std::filesystem::temp_directory_path() / ("rovanter_piano_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A small PNG made by ImageMagick, for note buttons and symbols.
inline std::string Picture(const std::string& name) {
    const auto file = Dir() / (name + ".png");
    // A picture is drawn once per name and reused by later calls; when the command fails the
    // result is an empty path.
    if (!std::filesystem::exists(file)) {
        const std::string command = "convert -size 64x64 xc:'#d4a020' '" + file.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
    }
    return file.string();
}

inline Asset File(std::string key, const std::string& localPath, std::string type, std::string refKey = "", std::string tag = "") {
    // The value imitates a served path while `localPath` says where the bytes really are:
    // `<Dir()>/bell.png` gives the value `/files/bell.png`.
    Asset a = A(std::move(key), "/files/" + std::filesystem::path(localPath).filename().string(), std::move(type),
                std::move(refKey), std::move(tag));
    a.localPath = localPath;
    return a;
}

struct SceneFixture {
    Engine::Harness h;
    GameRegistry games;
    Orvik::MiniGames::SceneTemplateRefs refs;
    int attempts = 10;  // errors count only against an allowance

    explicit SceneFixture(const std::string& type) : h(IsLandscapeType(type) ? 2048 : 1536, IsLandscapeType(type) ? 1536 : 2048) {
        games.Add(Piano::Descriptor());
        games.RegisterScenes(h.world());
    }
    // Loads the scene of `type` and configures it from `assets`; false when it did not load.
    bool Load(const std::string& type, std::vector<Asset> assets, const std::string& configureAs = {}) {
        if (!h.world().LoadSceneNow(type)) return false;
        h.Frames(2);
        Scene scene;
        scene.key = "scene-test";
        // `configureAs` lets the record name another type than the loaded scene, which is how a
        // mismatch between the two is provoked.
        scene.type = configureAs.empty() ? type : configureAs;
        scene.authorizedAttempt = attempts;
        scene.assets = std::move(assets);
        Scenario scenario;
        scenario.language = "fr";
        ScenarioUpdater* updater = ScenarioUpdater::Instance(h.world());
        if (updater == nullptr) return false;
        updater->games = &games;
        updater->game = h.world().FindObjectOfType<Orvik::MiniGames::MiniGame>(true);
        updater->LaunchScene(scene, scenario);
        h.Frames(2);
        // `refs` is a copy taken after configuration. Without a template it stays as it was, and
        // the load still counts as successful.
        if (auto* t = Orvik::MiniGames::FindSceneTemplate(h.world())) refs = *t;
        return true;
    }
    // Needs a successful `Load`, since `refs.play` is dereferenced. A failed assertion leaves only
    // this method, not the calling test.
    void Play() {
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        h.Seconds(0.5f);
        auto* game = h.world().FindObjectOfType<Orvik::MiniGames::MiniGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->State(), GameState::PLAY);
    }
};

}  // namespace PianoTesting
