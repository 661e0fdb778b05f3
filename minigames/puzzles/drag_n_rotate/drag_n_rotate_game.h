// Drag and rotate: pictures lie on a board turned away from their right angle (and, when the
// scene allows moving, away from their place). The player selects one (it is outlined and a
// rotation indicator rings it), turns it with the turn buttons or a two-finger turn, drags it
// when moving is allowed, and lets go; close enough to its angle and place, it snaps in and is
// locked. Every picture in place wins.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class DragAndRotateGame;

struct DragNRotateItemInfo {
    float StartAngle = -999;  // -999: drawn at random
    float Rotation = -1;      // half-width of the turning range around StartAngle; -1: unlimited
    float RotationAngle = 0;
    float RotationTolenrance = 0;
    Engine::SpritePtr Sprite;
    Engine::Vector2 DropZone;           // from the board's centre
    Engine::Vector2 PositionTolerence;  // read, not used: the place tolerance is fixed
    Engine::Vector2 ItemSize;
};

class DragAndRotateItem : public Engine::Cloneable<DragAndRotateItem>,
                          public Engine::IPointerClickHandler,
                          public Engine::IInitializePotentialDragHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    static constexpr float kPlaceTolerance = 100;
    bool IsInPlace = false;
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::Image> outline;  // shown while the material's outline switch is on
    Engine::Ref<DragAndRotateGame> linkedGame;
    std::shared_ptr<Engine::Material> material;
    bool isDragged = false;
    Engine::Vector2 targetedPosition;
    float targetedAngle = 0;
    float rotationTolerence = 0;
    Engine::Vector2 positionTolerence{kPlaceTolerance, kPlaceTolerance};
    float Rotation = -1;
    float StartAngle = -999;

    Engine::RectTransform* RectTransform() const { return GetComponent<Engine::RectTransform>(); }
    void InitItem(const DragNRotateItemInfo& info, Engine::Vector2 parentSize, DragAndRotateGame& game,
                  std::shared_ptr<Engine::Material> mat);
    void SetMaterialActive(bool value);
    bool OutlineOn() const;
    void ClickOnItem();
    void OnDrag(Engine::Vector2 screen, Engine::Vector2 delta);
    // Keeps the angle inside the allowed range around the start angle.
    void Limit();
    bool CheckIfItemIsInPlace();
    bool WithinTolerance() const;

    void OnPointerClick(Engine::PointerEventData&) override { ClickOnItem(); }
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    void OnBeginDrag(Engine::PointerEventData&) override;
    void OnDrag(Engine::PointerEventData& e) override { OnDrag(e.position, e.delta); }
    void OnEndDrag(Engine::PointerEventData&) override {}
};

// An angle brought into (-180, 180].
float SignedAngle(float degrees);

class DragAndRotateGame : public Engine::Cloneable<DragAndRotateGame, MiniGame> {
public:
    bool CanItemsMove = false;
    std::vector<DragNRotateItemInfo> DragNRotateItemsData;
    std::vector<Engine::Ref<DragAndRotateItem>> Items;
    Engine::Ref<Engine::RectTransform> GameImage;
    Engine::Ref<Engine::RectTransform> RotationIndicator;
    Engine::Ref<DragAndRotateItem> actualItem;
    float turnSpeed = 90;  // degrees per second while a turn button is held

    void InitializeContent();
    void ChangeActualItem(DragAndRotateItem* newActualItem);
    void OnTurn(float turnValue);
    void CheckVictory();
    void ResetGame() override;

protected:
    void InitGameBase() override;
    void OnUpdate() override;

private:
    void FollowSelection();
};

// A button that turns the selected picture for as long as it is held.
class TurnButton : public Engine::Cloneable<TurnButton>, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Ref<DragAndRotateGame> game;
    float direction = 1;  // +1 counter-clockwise

    void OnPointerDown(Engine::PointerEventData&) override { held_ = true; }
    void OnPointerUp(Engine::PointerEventData&) override { held_ = false; }
    bool Held() const { return held_; }

protected:
    void OnUpdate() override;
    void OnDisable() override { held_ = false; }

private:
    bool held_ = false;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::DragNRotate {

inline constexpr std::string_view kSceneType = "DragnRotate";
inline constexpr std::string_view kKindWord = "dragAndRotateGame";
inline constexpr std::string_view kTutorialText =
    "Touchez une pièce pour la choisir, puis tournez-la avec les flèches (ou deux doigts) jusqu'à sa bonne "
    "position ; lâchez, elle se fixe si elle est juste.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-dragnrotate";
// An angle tolerance that is not above zero could never be met; this one is used instead.
inline constexpr float kDefaultTolerance = 5;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void UpdateDragnRotate(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::DragNRotate
