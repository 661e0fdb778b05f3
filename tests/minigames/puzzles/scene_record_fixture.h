// What the picture games' tests share: a game's scene loaded as the flow loads it, a scene record
// with pictures written to a temporary folder, the configurator run on it, and the tutorial closed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "engine/core/random.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace PictureGames {

class SceneRecordFixture {
public:
    Engine::Harness h;
    Rovanter::GameRegistry games;
    Orvik::MiniGames::SceneTemplateRefs refs;
    Rovanter::Scene record;
    Rovanter::Scenario scenario;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pictures_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());

    SceneRecordFixture() { scenario.language = "fr"; }
    ~SceneRecordFixture() { std::filesystem::remove_all(dir); }

    // Loads the scene of `type` built by the game of `descriptor`; the game, or none.
    template <class Game>
    Game* Load(const Rovanter::GameDescriptor& descriptor, const std::string& type) {
        Engine::Random::Seed(11);
        std::filesystem::create_directories(dir);
        games.Add(descriptor);
        games.RegisterScenes(h.world());
        if (!h.world().LoadSceneNow(type)) return nullptr;
        h.Frames(1);
        if (const auto* found = Orvik::MiniGames::FindSceneTemplate(h.world())) refs = *found;
        record.key = "scene-test";
        record.type = type;
        return h.world().FindObjectOfType<Game>();
    }

    // A picture asset of `width` x `height` pixels of one colour, or of bytes that are no picture.
    Rovanter::Asset Picture(const std::string& key, Engine::Color color, int width = 8, int height = 8, bool broken = false) {
        const std::filesystem::path file = dir / (std::to_string(serial_++) + ".png");
        std::ofstream out(file, std::ios::binary);
        if (broken) {
            out << "not a picture";
        } else {
            Engine::Texture picture(width, height);
            picture.Fill(color);
            const auto png = picture.EncodeToPNG();
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        Rovanter::Asset a;
        a.key = key;
        a.SetType("Image");
        a.localPath = file.string();
        return a;
    }
    static Rovanter::Asset Value(const std::string& key, const std::string& value, const std::string& type = "Text") {
        Rovanter::Asset a;
        a.key = key;
        a.value = value;
        a.SetType(type);
        a.group = "Values";
        a.language = "fr";
        return a;
    }

    // Runs the configurator on `record` as the flow does once the scene is loaded.
    void Launch(Orvik::MiniGames::MiniGame& game) {
        Rovanter::ScenarioUpdater* updater = Rovanter::ScenarioUpdater::Instance(h.world());
        ASSERT_NE(updater, nullptr);
        updater->game = game;
        updater->games = &games;
        updater->LaunchScene(record, scenario);
        h.Frames(2);
    }
    // Closes the tutorial and waits until the game plays.
    void Play(Orvik::MiniGames::MiniGame& game) {
        ASSERT_TRUE(refs.play);
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        ASSERT_TRUE(h.Until([&] { return game.State() == Orvik::MiniGames::GameState::PLAY && !Rovanter::IsShown(refs.tutorialPopup); }, 3));
    }

private:
    int serial_ = 0;
};

}  // namespace PictureGames
