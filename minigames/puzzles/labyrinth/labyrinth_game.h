// Labyrinth: floor tiles with walls, doors and floor switches. The player draws a path with the
// finger from the character over neighbouring tiles; on release the character walks it tile by
// tile and stops in front of a wall or a closed door. Stepping on a switch opens or closes its
// doors; reaching the exit wins. The labyrinth is authored: built from a text grid.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class Labyrinth;
class LabyrinthPlayer;

class LabyrinthDoor : public Engine::Cloneable<LabyrinthDoor> {
public:
    Engine::Ref<Engine::GameObject> OnElement, OffElement;  // shown open, shown closed (the closed one blocks)
    bool OpenDoor = false;                                   // the animator's "OpenDoor"

    void Initialize();
    void Activate();
    // The door's animation has ended: its elements follow "OpenDoor".
    void FeedBack();

protected:
    void OnUpdate() override;

private:
    float swing_ = -1;  // seconds into the opening or closing; below 0 when still
};

class LabyrinthDoorActivator : public Engine::Cloneable<LabyrinthDoorActivator> {
public:
    std::vector<Engine::Ref<LabyrinthDoor>> LinkedDoors;
    Engine::Ref<Engine::Image> SpriteRenderer;
    Engine::SpritePtr OnSprite, OffSprite;
    bool IsActivated = false;  // as authored: the initial state
    bool CanBeReverse = true;

    void Initialize();
    // The character stepped on the switch.
    void Touched();
    bool IsOn() const { return on_; }

protected:
    void OnCreate() override;

private:
    bool on_ = false;
};

class MoveController : public Engine::Cloneable<MoveController> {
public:
    Engine::SpritePtr PathSprite;
    Engine::Ref<LabyrinthPlayer> Master;
    Engine::LayerMask Ground = 0;
    std::vector<Engine::Ref<Engine::RectTransform>> Path;  // path tiles in walking order
    bool isPathSet = false;
    bool canDraw = true;
    Engine::Vector2 oldPosition;
    float tileSize = 100;  // one tile in the labyrinth's units

    void Initialize();
    void CleanPath();
    void GetInput();
    static bool Neighbours(Engine::Vector2 a, Engine::Vector2 b, float tile);

private:
    Engine::RectTransform* TileUnder(Engine::Vector2 screen) const;
    void AddPathTile(Engine::Vector2 at);
    void MoveHead(Engine::Vector2 at);
    Engine::RectTransform* Head() const;
    bool pressed_ = false;
};

class LabyrinthPlayer : public Engine::Cloneable<LabyrinthPlayer> {
public:
    Engine::Ref<Engine::Image> Feet;
    std::vector<Engine::SpritePtr> Feets;
    float Speed = 4;  // path segments walked per second
    Engine::Ref<Orvik::MiniGames::MoveController> MoveController;
    bool CanMove = true;
    Engine::Ref<Labyrinth> Game;
    double startTime = 0;
    Engine::Vector2 startPosition, targetPosition;  // the labyrinth's units
    Engine::Vector2 direction;
    bool Walk = false;  // the walking animation's "Walk"

    void Initialize();
    void Move();
    void ChangeFeetSprite(int index);
    Engine::Vector2 Position() const;
    void SetPosition(Engine::Vector2 p);
    // Facing, degrees: 90 left, 270 right, 180 down, 0 up.
    float Facing() const;

private:
    bool WallAhead() const;
    float stride_ = 0;
};

class Labyrinth : public Engine::Cloneable<Labyrinth, MiniGame> {
public:
    std::vector<Engine::Ref<LabyrinthDoorActivator>> Doors;
    Engine::Ref<Engine::RectTransform> StartPosition, ExitPosition;
    Engine::Ref<LabyrinthPlayer> Player;
    float tileSize = 100;
    // The labyrinth's tiles by kind, for what reads the board (the solver, tests).
    std::vector<Engine::Ref<Engine::RectTransform>> floorTiles, walls;

    void ResetGame() override;

protected:
    void InitGameBase() override;
    void OnUpdate() override;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Labyrinth {

inline constexpr std::string_view kSceneType = "Labyrinth";
inline constexpr std::string_view kTutorialText =
    "Tracez un chemin du doigt depuis le personnage, case après case, puis lâchez : il le suit. Marchez sur les dalles pour ouvrir les grilles et gagnez la sortie.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-labyrinth";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
// The scene of one labyrinth grid (see labyrinth_layouts.h); false, logged, when the grid is not one.
bool BuildSceneWith(Engine::Scene& scene, const GameSceneOptions& options, std::string_view grid);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Labyrinth
