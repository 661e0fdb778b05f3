// The jigsaw puzzle: a picture cut into a grid of pieces that lie scattered over a tray, above an
// empty board of the same grid. A piece dropped on its own cell stays there; dropped on another
// empty cell it counts an error and flies back to where it lay. Placing every piece wins.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
// A forward declaration is enough, since Configure takes the updater by reference.
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

// JigsawPuzzle refers to pieces and slots before either is defined, and a piece refers back to its
// game, so the names must come first.
class JigsawPuzzlePiece;
class JigsawPuzzleSlot;

// BuildScene fills in the grid, the tray, the title, the picture and the two templates. The solver
// then plays from what the game exposes: Slots(), pieces, piecesInPlace and the children of the
// tray.
class JigsawPuzzle : public Engine::Cloneable<JigsawPuzzle, MiniGame> {
public:
    Engine::Ref<Engine::Image> baseImage;
    Engine::SpritePtr baseSprite;
    int rows = 3;
    int columns = 3;
    // Both templates sit under an inactive object in the built scene, so they are neither drawn
    // nor touched themselves.
    Engine::Ref<JigsawPuzzleSlot> puzzleSlotModel;
    Engine::Ref<JigsawPuzzlePiece> puzzlePieceModel;
    Engine::Ref<Engine::GridLayoutGroup> puzzleGrid;
    // Child order matters here: the solver takes the last active child as the piece on top.
    Engine::Ref<Engine::RectTransform> piecesContainer;
    std::vector<Engine::Ref<JigsawPuzzlePiece>> pieces;
    std::vector<Engine::SpritePtr> sprites;
    std::map<int, bool> usedSprites;
    // The solver takes the puzzle as solved when this equals pieces.size().
    int piecesInPlace = 0;
    Engine::Ref<Engine::Text> title;

    // The index is the cell number that a piece's sprite name carries. The reference is to the
    // live vector, so the solver works on a copy.
    const std::vector<Engine::Ref<JigsawPuzzleSlot>>& Slots() const { return slots_; }
    void SetContent(int r, int c);
    void InitPuzzle(Engine::GridLayoutGroup& slotsParent, Engine::RectTransform& piecesParent);
    void AddPieceInPlace(Engine::GameObject& piece);
    void ResetGame() override;

protected:
    void InitGameBase() override;

private:
    void Deal();
    void Clean();
    void Cut();
    std::vector<Engine::Ref<JigsawPuzzleSlot>> slots_;
};

class JigsawPuzzlePiece : public Engine::Cloneable<JigsawPuzzlePiece>,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    int pieceId = 0;
    Engine::Vector3 initialPosition;
    Engine::Ref<Engine::Collider2D> pieceCollider;
    Engine::Ref<JigsawPuzzle> linkedGame;
    Engine::Ref<Engine::RectTransform> rectTransform;
    // The sprite's name must start with a cell number: the solver turns "4" into Slots()[4], and
    // std::stoul throws on a name without a number.
    Engine::Ref<Engine::Image> image;

    void Initialize(JigsawPuzzle& game, Engine::Vector2 size, const Engine::SpritePtr& sprite, Engine::RectTransform& parent);
    void Drag(Engine::Vector2 screen);
    void Drop();
    // On its way back to where it lay.
    bool IsFlyingBack() const { return flying_; }

    void OnBeginDrag(Engine::PointerEventData& e) override;
    // Passes on the screen position, which is the space Drag expects.
    void OnDrag(Engine::PointerEventData& e) override { Drag(e.position); }
    void OnEndDrag(Engine::PointerEventData&) override { Drop(); }

    static constexpr float kFlySeconds = 0.25f;

protected:
    void OnUpdate() override;

private:
    bool dragging_ = false;
    // The solver waits for this to clear before it measures the piece, because a piece in flight
    // would have left the point where the drag begins.
    bool flying_ = false;
    bool wrong_ = false;
    Engine::Vector2 flyFrom_;
    double flyStart_ = 0;
};

class JigsawPuzzleSlot : public Engine::Cloneable<JigsawPuzzleSlot> {
public:
    int pieceId = 0;
    Engine::Ref<Engine::Collider2D> Collider;
    Engine::Ref<Engine::Image> puzzlePart;
    bool HasItsPiece() const { return hasItsPiece_; }

    void Initialize(Engine::Vector2 size, const Engine::SpritePtr& sprite);
    void DisplayPart();
    void HidePart();

protected:
    void OnUpdate() override;

private:
    bool hasItsPiece_ = false;
    double shownAt_ = -1;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Jigsaw {

inline constexpr std::string_view kSceneType = "JigsawPuzzle";
inline constexpr std::string_view kLandscapeSceneType = "JigsawPuzzle_Landscape";
inline constexpr std::string_view kKindWord = "jigsawPuzzle";
inline constexpr std::string_view kTutorialText =
    "Faites glisser chaque pièce à sa place sur le plateau. Une pièce posée au mauvais endroit revient et compte comme une erreur.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-jigsaw";
inline constexpr int kMaxSide = 8;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
// Plays with simulated drags, at most 2 * pieces + 2 of them (20 for nine pieces), and stops early
// once the game leaves PLAY. Returns false when there is no puzzle or a sprite names a cell that
// does not exist.
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Jigsaw
