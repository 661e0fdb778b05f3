// A game's scene loaded as the flow loads it, filled from a scene record through the scene
// configurator, with the pictures its assets name written to a temporary folder. Shared by the
// tests of the puzzle games.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../../support/temp_dir.h"
#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "engine/render/texture.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace RovanterTest {

inline Rovanter::Asset ValueAsset(std::string key, std::string value, std::string refKey = "", std::string type = "Anchor") {
    Rovanter::Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType(std::move(type));
    if (!refKey.empty()) a.refKey = std::move(refKey);
    return a;
}

class PlayedScene {
public:
    Engine::Harness h;
    Rovanter::GameRegistry registry;
    Rovanter::Scene scene;
    Rovanter::Scenario scenario;
    TempDir files;
    Orvik::MiniGames::SceneTemplateRefs refs;

    explicit PlayedScene(Rovanter::GameDescriptor descriptor, bool landscape = false)
        : h(landscape ? 2048 : 1536, landscape ? 1536 : 2048) {
        registry.Add(std::move(descriptor));
        registry.RegisterScenes(h.world());
        scene.key = "scene-test";
    }

    // An image asset whose cached file is a plain picture of that colour (an empty file when
    // `decodable` is false).
    Rovanter::Asset& Picture(std::string key, Engine::Color color = Engine::Color::White(), bool decodable = true) {
        Rovanter::Asset a = ValueAsset(key, "/files/" + key + ".png", "", "Image");
        const std::string path = files / (key + ".png");
        std::ofstream out(path, std::ios::binary);
        if (decodable) {
            Engine::Texture texture(16, 16);
            texture.Fill(color);
            const auto png = texture.EncodeToPNG();
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        } else {
            out << "not a picture";
        }
        a.localPath = path;
        scene.assets.push_back(std::move(a));
        return scene.assets.back();
    }
    void Value(std::string key, std::string value, std::string refKey = "", std::string type = "Anchor") {
        scene.assets.push_back(ValueAsset(std::move(key), std::move(value), std::move(refKey), std::move(type)));
    }

    // Loads the engine scene of `type` and configures it from `scene`, as the flow does.
    template <class G>
    G* Launch(const std::string& type) {
        scene.type = type;
        if (!h.world().LoadSceneNow(type)) return nullptr;
        h.Frames(2);
        auto* game = h.world().FindObjectOfType<G>();
        if (game == nullptr) return nullptr;
        auto* updater = Rovanter::ScenarioUpdater::Instance(h.world());
        updater->games = &registry;
        updater->game = game;
        updater->LaunchScene(scene, scenario);
        h.Seconds(0.3f);
        if (const auto* found = Orvik::MiniGames::FindSceneTemplate(h.world())) refs = *found;
        return game;
    }
    // Closes the tutorial: the game is played from here.
    bool Play() {
        if (!refs.play || !h.Tap(refs.play->GetGameObject())) return false;
        h.Seconds(0.6f);
        return true;
    }
    // Configures the scene record with another kind of game in place of this one: true when the
    // step warned with its kind word.
    bool WrongKindWarned(const std::string& type, const std::string& kindWord) {
        scene.type = type;
        auto& other = h.world().CreateObject("other").AddComponent<Orvik::MiniGames::MiniGame>();
        auto* updater = Rovanter::ScenarioUpdater::Instance(h.world());
        updater->games = &registry;
        updater->game = other;
        updater->LaunchScene(scene, scenario);
        return h.log().Contains(Engine::LogLevel::Warning, "[ScenarioUpdater] assigned game is not of type \"" + kindWord +
                                                               "\". Can not update game from JSon data.");
    }
    bool WinPopupShown(float seconds = 3) {
        return h.Until([&] { return Rovanter::IsShown(refs.winPopup); }, seconds);
    }
};

}  // namespace RovanterTest
