// The drag-and-drop puzzle: pictures lie in a row and the player carries them onto the zones of
// a board. Placed mode: each piece has its zone, where its picture then shows at the place the
// scene gives; a drop anywhere else costs an error and the piece flies back. Free mode: any
// piece fills any empty zone and nothing is an error. Every zone filled wins.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class DragnDropGame;

struct DragnDropPieceInfos {
    int Id = 0;
    Engine::SpritePtr PieceSprite;
    Engine::Vector2 PiecePosition;  // free mode: anchored in the pieces' container
    Engine::Vector2 PieceSize;
};

// All four pairs are fractions of the slots' container.
struct DragnDropSlotInfos {
    int Id = 0;
    Engine::Vector2 Position, Size;             // the drop zone
    Engine::Vector2 ImagePostion, ImageSize;    // where the placed picture shows
};

class DragnDropPiece : public Engine::Cloneable<DragnDropPiece>,
                       public Engine::IInitializePotentialDragHandler,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::Image> image;
    int pieceId = 0;
    Engine::Vector3 initialPosition;
    Engine::Ref<Engine::Collider2D> pieceCollider;
    Engine::Ref<DragnDropGame> linkedGame;
    float dragSize = 1.15f;  // scale while carried
    Engine::Vector3 originalScale{1, 1, 1};

    Engine::RectTransform* rectTransform() const { return GetComponent<Engine::RectTransform>(); }
    void Initialize(DragnDropGame& game, Engine::SpritePtr sprite, int id);
    void InitDefaultValues();
    void BeginDrag();
    void Drag(Engine::Vector2 screen);
    void Drop();

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    void OnBeginDrag(Engine::PointerEventData&) override { BeginDrag(); }
    void OnDrag(Engine::PointerEventData& e) override { Drag(e.position); }
    void OnEndDrag(Engine::PointerEventData&) override { Drop(); }
};

class DragnDropSlot : public Engine::Cloneable<DragnDropSlot> {
public:
    int pieceId = 0;
    Engine::Ref<Engine::Image> puzzlePart;  // the placed picture
    Engine::Ref<Engine::Image> zone;        // the zone's own look, dimmed once it holds a piece

    Engine::Collider2D* Collider() const { return GetComponent<Engine::Collider2D>(); }
    bool HasItsPiece() const { return hasItsPiece_; }
    Engine::RectTransform* rectTransform() const { return GetComponent<Engine::RectTransform>(); }
    void Initialize(int id, Engine::Image& image);
    void InitializeBase();
    void DisplayPart(const Engine::SpritePtr& sprite);

private:
    bool hasItsPiece_ = false;
};

class DragnDropGame : public Engine::Cloneable<DragnDropGame, MiniGame> {
public:
    std::vector<Engine::Ref<DragnDropSlot>> Slots;
    std::vector<Engine::Ref<DragnDropPiece>> Pieces;
    Engine::Ref<Engine::RectTransform> PiecesContainer;
    Engine::Ref<Engine::RectTransform> SlotsContainer;
    bool PiecesHaveStaticPlaces = true;
    int totalPieces = 0;
    int piecesInPlace = 0;

    // Placed mode: the pieces in one row in list order, a zone and a placed picture per slot.
    void SetGameContent(const std::vector<DragnDropPieceInfos>& pieces, const std::vector<DragnDropSlotInfos>& slots);
    // Free mode: the pieces where the scene puts them, `slots` empty zones in a row.
    void SetGameContentDragnDropOut(const std::vector<DragnDropPieceInfos>& pieces, int slots);
    void AddPieceInPlace(DragnDropPiece& piece);
    void ResetGame() override;

protected:
    void InitGameBase() override;

private:
    void Clear();
    DragnDropPiece& MakePiece(const DragnDropPieceInfos& info, Engine::Vector2 position, Engine::Vector2 size);
    DragnDropSlot& MakeSlot(Engine::Vector2 position, Engine::Vector2 size);
    void BringBack();
};

}  // namespace Orvik::MiniGames

namespace Rovanter::DragNDrop {

inline constexpr std::string_view kPlacedType = "DragNDrop";
inline constexpr std::string_view kPlacedLandscapeType = "DragNDrop_Landscape";
inline constexpr std::string_view kFreeType = "DragnDrop_Out_Landscape";
inline constexpr std::string_view kKindWord = "DragnDropGame";
inline constexpr std::string_view kTutorialText =
    "Faites glisser chaque image sur la case qui lui correspond. Une image posée au mauvais endroit compte comme "
    "une erreur et revient à sa place.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-dragndrop";
// Above this many zones a free-mode scene is taken as a typing slip.
inline constexpr int kMaxFreeSlots = 12;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
// Both configuration steps: the placed one for the two placed types, the free one otherwise.
void UpdatePuzzle(ScenarioUpdater& updater);
void UpdateDragnDropOut(ScenarioUpdater& updater);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::DragNDrop
