// The brain teaser: blocks lie on a square board; a block wider than tall slides sideways, any
// other block up and down, and physics stops it against the other blocks and the frame. The
// player drags blocks aside until one slides out through the gap in the frame, which wins.
// Blocks are immovable (kinematic) except the one under the finger; a released block settles on
// the nearest cells, so the board stays a grid.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "minigames/puzzles/brain_teaser/brain_teaser_layouts.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

enum class Direction : std::int32_t { HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

class MovePuzzleGame;

class MovableItem : public Engine::Cloneable<MovableItem>,
                    public Engine::IPointerDownHandler,
                    public Engine::IInitializePotentialDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IPointerUpHandler {
public:
    static constexpr Engine::Vector3 kNotTaken{999, 999, 999};

    Direction moveDirection = Direction::VERTICAL;
    Engine::Vector3 startPosition = kNotTaken;
    Engine::Vector3 endMovePosition;
    Engine::Ref<MovePuzzleGame> linkedGame;
    int divideFactor = 1;
    Engine::Ref<Engine::Rigidbody2D> rigidbody2d;
    // The block's size in cells, for settling on the grid.
    int cellsWide = 1, cellsHigh = 1;

    Engine::RectTransform* rectTransform() const { return GetComponent<Engine::RectTransform>(); }
    Engine::Collider2D* ItemCollider() const { return collider_.Get(); }
    bool CurrentMove() const { return currentMove_; }
    // Still sliding onto its cells after a release.
    bool Settling() const { return settling_; }

    void Initialize(MovePuzzleGame& game);
    void StartMove(Engine::Vector2 screen);
    void Move(Engine::Vector2 screen);
    void EndMove();

    void OnPointerDown(Engine::PointerEventData& e) override { StartMove(e.position); }
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    void OnDrag(Engine::PointerEventData& e) override { Move(e.position); }
    void OnPointerUp(Engine::PointerEventData&) override { EndMove(); }

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

private:
    void EnteredTrigger(Engine::Collider2D& other);
    Engine::Vector2 Settled(Engine::Vector2 at) const;
    Engine::Ref<Engine::Collider2D> collider_;
    Engine::Ref<Engine::Image> look_;
    Engine::Color colour_ = Engine::Color::White();
    Engine::Vector2 grab_;  // finger minus centre when the drag began
    bool currentMove_ = false, settling_ = false;
    int placing_ = 0;  // fixed steps until the body, put back, turns kinematic again
};

// The exit zone: a block whose tag is `positionTag` entering it wins.
class EndPosition : public Engine::Cloneable<EndPosition> {
public:
    Engine::Ref<MovePuzzleGame> linkedGame;
    std::string positionTag;

protected:
    void OnCreate() override;

private:
    void Entered(Engine::Collider2D& other);
};

class MovePuzzleGame : public Engine::Cloneable<MovePuzzleGame, MiniGame> {
public:
    static constexpr float kBoard = 1200;  // the board's side in layout units

    Engine::Ref<Engine::RectTransform> bricksParent;
    Engine::Ref<Engine::GameObject> brickTemplate;
    std::vector<Engine::Ref<MovableItem>> movableItems;
    float moveDistance = 0;
    // The exit as built with the scene; a board without one cannot be won.
    Engine::Ref<EndPosition> exit;
    // Why the board as built cannot be played (blocks on one cell, no exit, ...); the scene's
    // configuration refuses the scene with it.
    std::optional<std::string> problem;
    std::string sceneKey;  // the scene record's key, for the lines an author reads
    int columns = 6, rows = 6;
    Engine::Vector2 cellSize{200, 200};
    // The floor under the blocks, with the frame and its door, as drawn for a grid of
    // boardColumns x boardRows; the door's side and place as the scene was built.
    Engine::Ref<Engine::GameObject> boardFloor;
    std::optional<Rovanter::BrainTeaser::Exit> boardExit;
    int boardColumns = 0, boardRows = 0;
    // The block to get out wears this colour in place of the template's.
    Engine::Color targetColour = Engine::Color::Rgba8(200, 60, 50);

    // Destroys every block.
    void Clear();
    // Blocks from their maps ("Key", "Value" the centre as fractions of the board, "Tag" the size
    // in cells, "RefKey", "Image") on a grid of "[columns,rows]". A block with a bad centre or
    // size is left out (warned); blocks that overlap or leave the board refuse the scene.
    void SetBricks(const std::vector<std::map<std::string, std::string>>& items, const std::string& coordStr);
    // Two numbers in square brackets, "x" and "y"; none when the text is not that.
    static std::optional<std::map<std::string, int>> GetCoordIntFromStr(std::string_view coordStr);
    static std::optional<std::map<std::string, float>> GetCoordFloatFromStr(std::string_view coordStr);
    // The board as cells, read from where the blocks are.
    Rovanter::BrainTeaser::Layout CurrentLayout() const;
    // The board cannot be played: the first reason is kept.
    void NoteProblem(const std::string& why);
    // No block moves on a board that cannot be played or a scene the configuration refused.
    bool Unplayable() const { return problem.has_value() || IsRefused(); }
    // The block a finger holds or that is still settling: one block moves at a time.
    bool AnyMoving() const;
    void ResetGame() override;

protected:
    void InitGameBase() override;

private:
    // "[MovePuzzleGame]", with the scene's key once a record has been applied.
    std::string Where() const;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::BrainTeaser {

inline constexpr std::string_view kSceneType = "BrainTeaser";
inline constexpr std::string_view kKindWord = "MovePuzzleGame";
inline constexpr std::string_view kTargetTag = "Target";
inline constexpr std::string_view kTutorialText =
    "Faites glisser les caisses pour dégager le chemin : chacune ne bouge que dans sa longueur. Sortez la "
    "charrette rouge par la porte pour gagner.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-brainteaser";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
// The scene of one board grid (see brain_teaser_layouts.h). A grid that cannot be read, or a
// board without an exit, gives a game with a problem, which its configuration refuses.
void BuildSceneWith(Engine::Scene& scene, const GameSceneOptions& options, std::string_view grid);
// Draws the floor, the frame and the door of the game's boardFloor again for a grid of this size
// (the door keeps its side and, where the grid has it, its row or column).
void DrawBoard(Orvik::MiniGames::MovePuzzleGame& game, int columns, int rows);
// The block maps SetBricks takes, for a board read from a grid.
std::vector<std::map<std::string, std::string>> ItemsOf(const Layout& layout);
void UpdateBrainTeaser(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::BrainTeaser
