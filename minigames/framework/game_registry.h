// The games the player knows: one descriptor per game, declared in the game's own folder and
// collected by the build (rovanter_game in cmake/games.cmake). Configuration's dispatch, the
// engine scenes, the scene-type list of the scenario flow and the rehearsal all read it, so a
// game is added by its folder alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace Engine {
class Harness;
class World;
}  // namespace Engine

namespace Rovanter {

class ScenarioUpdater;

// What a scene builder is asked for: which of the game's types, in which orientation.
struct GameSceneOptions {
    std::string type;
    bool landscape = false;  // 2048 x 1536
};

struct GameDescriptor {
    std::string name;                     // the game in logs and reports
    std::vector<std::string> sceneTypes;  // as the scene records name them; matched exactly
    bool arOnly = false;                  // its scenes need the camera's image tracking
    // False for a story scene that ends itself through the loot displayer once read to its end:
    // there is no win to announce, so the solver does not wait for the win popup.
    bool winPopup = true;
    // Builds the engine scene in code: the game's content first, then BuildSceneTemplate.
    std::function<void(Engine::Scene&, const GameSceneOptions&)> build;
    // Fills the game from the scene record; starts with updater.GameAs<MyGame>("KindWord").
    // None: the type has nothing to fill.
    std::function<void(ScenarioUpdater&)> configure;
    // Plays the game by touches only, from the moment the tutorial is closed until it is won.
    // The template around it (tutorial, win and loot popups) is played by PlayThroughTemplate.
    std::function<bool(Engine::Harness&)> solve;
    std::string tutorialText;     // how to play, in one or two sentences
    std::string tutorialTextKey;  // the common-asset caption that may replace it
};

// A scene type as the scenario flow needs it.
struct SceneTypeInfo {
    std::string type;
    bool landscape = false;
    bool arOnly = false;
};

// Types ending in "_Landscape" play in landscape.
bool IsLandscapeType(std::string_view type);

class GameRegistry {
public:
    // A type already claimed by another game is refused with an error: dispatch must not depend
    // on the order the build lists the games in.
    void Add(GameDescriptor descriptor);
    const std::vector<GameDescriptor>& Games() const { return games_; }
    // The game of a scene type (exact, case-sensitive), or none.
    const GameDescriptor* Find(std::string_view sceneType) const;
    // Every registered scene type, in registration order.
    std::vector<SceneTypeInfo> SceneTypes() const;
    // One engine scene per scene type, named by the type ("Scenes/<type>.scene" as its path).
    void RegisterScenes(Engine::World& world) const;
    // The scene type's whole solver (the template and the game), or none without a game or solver.
    std::function<bool(Engine::Harness&)> SolverFor(std::string_view sceneType) const;

private:
    std::vector<GameDescriptor> games_;
};

}  // namespace Rovanter
