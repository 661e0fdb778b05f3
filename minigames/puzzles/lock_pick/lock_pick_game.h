// Lock pick: a row of pin tumblers. The player lifts each pin's bar with a finger against a
// resistance; the indicator above it lights when the bar is at its hidden friction point, and
// letting go there opens the pin. Letting go elsewhere drops the bar and costs an error, and so
// does validating with a pin still closed.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

enum class LockState : int { LOCKED = 0, UNLOCKED = 1 };

struct LockData {
    LockState State = LockState::LOCKED;
    float StartPoint = 0, FrictionPoint = 0, Tolerance = 0;  // anchored y of the bar, layout units
    float ResistanceFactor = 0;
};

class LockPickGame;

// One pin: its bar follows a dragging finger and opens at the friction point.
class Lock : public Engine::Cloneable<Lock>,
             public Engine::IInitializePotentialDragHandler,
             public Engine::IBeginDragHandler,
             public Engine::IDragHandler,
             public Engine::IEndDragHandler {
public:
    LockState State = LockState::LOCKED;
    Engine::Ref<Engine::Image> Indicator;
    Engine::Ref<Engine::RectTransform> Bar;
    float startPosition = 0, frictionPoint = 0, tolerance = 0, resistanceFactor = 1;
    Engine::SpritePtr lockedSprite, unlockedSprite, wrongSprite;
    Engine::Ref<LockPickGame> linkedGame;

    void Init(LockState state, float point, float tol, float start, float resist, Engine::SpritePtr lockSprite,
              Engine::SpritePtr unlockSprite, Engine::SpritePtr wronSprite, LockPickGame& game);
    // Moves the bar toward the pointer's height (world y), as a drag event does.
    void Drag(float pointerWorldY);
    void EndDrag();
    bool AtFrictionPoint() const;
    float BarY() const;

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

private:
    bool Movable() const;
    void Show(const Engine::SpritePtr& sprite);
    void SetBarY(float y);
    bool dragging_ = false;
};

class LockPickGame : public Engine::Cloneable<LockPickGame, MiniGame> {
public:
    std::vector<LockData> data;
    Engine::Vector2 DragLimit{-250, 250};  // lowest and highest anchored y of a bar
    std::vector<Engine::Ref<Lock>> Locks;
    Engine::Ref<Engine::Image> LockedIndicator, UnlockIndicator, WrongIndicator;
    // Each lock's column (its bar, slot and indicator), spread evenly across rowWidth over the
    // locks that take part; the others are put away.
    std::vector<Engine::Ref<Engine::RectTransform>> columns;
    float rowWidth = 0;  // 0: the width of the columns' parent, less a margin
    Engine::Ref<Engine::GameObject> validateButton;

    void SetContent(const std::vector<LockData>* info);
    void CheckVictory();
    void ResetGame() override;
    // The locks that take part (the authored ones beyond the data are hidden).
    int ActiveLocks() const;

protected:
    void InitGameBase() override;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::LockPick {

inline constexpr std::string_view kLockPickType = "LockPickGame";
inline constexpr std::string_view kSelectionType = "SelectionGame";
inline constexpr std::string_view kLockTutorial =
    "Soulevez chaque goupille du doigt et lâchez-la quand son voyant passe au vert. Quand toutes sont ouvertes, validez.";
inline constexpr std::string_view kSelectionTutorial =
    "Cochez toutes les images qui répondent à la question, et seulement elles, puis validez.";
inline constexpr std::string_view kLockTutorialKey = "text-tutorial-lockpick";
inline constexpr std::string_view kSelectionTutorialKey = "text-tutorial-selection";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::LockPick
