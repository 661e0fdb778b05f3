// A game's scene as a player meets it in tests: built from its builder, filled from a scene
// record through the scene's own configurator, and started by tapping the tutorial's Play.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "engine/render/texture.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace RovanterTest {

inline Rovanter::Asset MakeAsset(std::string key, std::string value, std::string type = "Text",
                                 std::optional<std::string> tag = std::nullopt, std::optional<std::string> refKey = std::nullopt,
                                 std::optional<std::string> group = std::nullopt) {
    Rovanter::Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType(std::move(type));
    a.tag = std::move(tag);
    a.refKey = std::move(refKey);
    a.group = std::move(group);
    a.language = "fr";
    return a;
}

// A small picture file for image assets (a flat colour), or garbage for a picture that fails.
inline std::string WritePicture(const std::filesystem::path& path, Engine::Color color, bool broken = false) {
    std::ofstream out(path, std::ios::binary);
    if (broken) {
        out << "not a picture";
    } else {
        Engine::Texture picture(8, 8);
        picture.Fill(color);
        const auto png = picture.EncodeToPNG();
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    return path.string();
}

template <class G>
struct GameScene {
    Engine::Harness h;
    G* game = nullptr;
    Rovanter::ScenarioUpdater* updater = nullptr;
    Orvik::MiniGames::SceneTemplateRefs refs;

    Rovanter::GameRegistry registry;

    // Builds the game's scene of `type`; with a record, the scene's configurator fills the game
    // from it through the game's configuration step.
    void Load(Rovanter::GameDescriptor descriptor, const std::string& type, const std::optional<Rovanter::Scene>& record = std::nullopt) {
        const auto build = descriptor.build;
        registry.Add(std::move(descriptor));
        h.world().RegisterScene({type, "", [build, type](Engine::Scene& s) { build(s, {type, false}); }});
        ASSERT_TRUE(h.world().LoadSceneNow(type));
        h.Frames(2);
        game = h.world().FindObjectOfType<G>(true);
        ASSERT_NE(game, nullptr);
        updater = Rovanter::ScenarioUpdater::Instance(h.world());
        ASSERT_NE(updater, nullptr);
        if (record) {
            if (!updater->game) updater->game = game;
            updater->games = &registry;
            Rovanter::Scene r = *record;
            if (!r.type) r.type = type;
            updater->LaunchScene(r, Rovanter::Scenario{});
            h.Frames(2);
        }
        ASSERT_NE(Orvik::MiniGames::FindSceneTemplate(h.world()), nullptr);
        refs = *Orvik::MiniGames::FindSceneTemplate(h.world());
    }
    // Closes the tutorial as a player does.
    void Play() {
        ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.tutorialPopup); }, 3));
        h.Seconds(0.4f);
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        ASSERT_TRUE(h.Until([&] { return game->State() == Orvik::MiniGames::GameState::PLAY; }, 3));
    }
};

}  // namespace RovanterTest
