// What the tests of the action games share: scene records built in a line, pictures written to a
// temporary folder for the image assets, and a scene loaded with its template, configured from a
// record like the scenario flow does it and started by the tutorial's Play button.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "engine/core/random.h"
#include "engine/render/texture.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace ActionTest {

inline Rovanter::Asset Make(std::string type, std::string key, std::string value) {
    Rovanter::Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType(std::move(type));
    return a;
}
inline Rovanter::Asset Text(std::string key, std::string value) { return Make("Text", std::move(key), std::move(value)); }
inline Rovanter::Asset Anchor(std::string key, std::string value) { return Make("Anchor", std::move(key), std::move(value)); }
inline Rovanter::Asset Part(Rovanter::Asset a, std::string refKey, std::string tag = {}) {
    a.refKey = std::move(refKey);
    if (!tag.empty()) a.tag = std::move(tag);
    return a;
}

// A folder of pictures that goes with the test.
class Pictures {
public:
    Pictures() : dir_(std::filesystem::temp_directory_path() / ("rovanter-action-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
        std::filesystem::create_directories(dir_);
    }
    ~Pictures() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // An image asset whose cached file is a w x h picture.
    Rovanter::Asset Image(std::string key, int w, int h) {
        std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
        const auto png = Engine::EncodePNG(w, h, rgba);
        const auto path = dir_ / (key + ".png");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        Rovanter::Asset a = Make("Image", std::move(key), "/files/" + path.filename().string());
        a.localPath = path.string();
        return a;
    }

private:
    std::filesystem::path dir_;
    static inline int next_ = 0;
};

// One game's scene in a harness of its own.
template <class Game>
struct GameScene : testing::Test {
    Engine::Harness h;
    Rovanter::GameRegistry games;
    Game* game = nullptr;
    Orvik::MiniGames::SceneTemplateRefs refs;
    Pictures pictures;

    void Load(const Rovanter::GameDescriptor& descriptor, unsigned seed = 11) {
        Engine::Random::Seed(seed);
        if (games.Games().empty()) {
            games.Add(descriptor);
            games.RegisterScenes(h.world());
        }
        ASSERT_TRUE(h.world().LoadSceneNow(descriptor.sceneTypes.front()));
        h.Frames(2);
        game = h.world().FindObjectOfType<Game>();
        ASSERT_NE(game, nullptr);
        refs = *Orvik::MiniGames::FindSceneTemplate(h.world());
    }
    void Configure(std::vector<Rovanter::Asset> assets, const std::string& sceneKey = "scene-test") {
        Rovanter::Scene record;
        record.key = sceneKey;
        record.type = games.Games().front().sceneTypes.front();
        record.assets = std::move(assets);
        auto& updater = h.world().CreateObject("updater").AddComponentWith<Rovanter::ScenarioUpdater>([&](Rovanter::ScenarioUpdater& u) {
            u.game = game;
            u.games = &games;
        });
        updater.LaunchScene(record, {});
        h.Frames(1);
    }
    void Play() {
        ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.tutorialPopup); }, 2));
        h.Seconds(0.4f);
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        ASSERT_TRUE(h.Until([&] { return game->State() == Orvik::MiniGames::GameState::PLAY; }, 3));
    }
};

}  // namespace ActionTest
