/*
 * Runs the round by passing events between the controller, the gauge, the target and the dragged
 * object. A drop on the target charges the gauge, a routine drains it, and the gauge reports empty
 * or full to the controller, which decides whether that ends the game. The controller's Init
 * copies its settings into the gauge and the target. Both move on only while their isPlaying flag
 * is set, which the controller switches from the game's start and pause events and when a round
 * ends.
 */
#include "minigames/action/drag_n_drop_rush/drag_n_drop_rush_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace Rovanter::DragnDropRush {
namespace {
using Orvik::MiniGames::GameState;
constexpr float kPi = 3.14159265358979f;

// Turns a vector by an angle in degrees, keeping its length: {1, 0} turned by 90 gives {0, 1}.
Engine::Vector2 Rotate(Engine::Vector2 v, float degrees) {
    const float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Scales to length 1, so {3, 4} becomes {0.6, 0.8}. A zero vector has no direction and becomes {1,
// 0}, which avoids dividing by zero.
Engine::Vector2 Normalised(Engine::Vector2 v) {
    const float n = std::hypot(v.x, v.y);
    return n > 0 ? Engine::Vector2{v.x / n, v.y / n} : Engine::Vector2{1, 0};
}
}  // namespace

float MinMaxRange::GetRandomValue() const { return Engine::Random::Range(rangeStart, rangeEnd); }

// ---- gauge

void DnD_GaugeController::Init() {
    if (auto* game = dragnDropRushController.Get()) {
        MaxAmount = std::max(1, game->GaugeMaxAmount);
        ChargeAmount = game->GaugeChargeAmount;
        DecayAmount = game->GaugeDecayAmount;
        DecayTics = game->GaugeDecayTics;
        StartingAmount = game->GaugeStartingAmount;
    }
    // A starting amount of 0, or one at the maximum, is reported from here at once; the controller
    // ignores the report unless the game is in PLAY.
    SetCurrentAmount(StartingAmount);
    // Init can run more than once. Without this stop, the old routine would go on beside the new
    // one and the gauge would drain twice as fast.
    if (drain_.id != 0) StopRoutine(drain_);
    drain_ = StartRoutine(Drain());
}

// Every change by a drop or by the drain comes through here. The amount is held between 0 and
// MaxAmount: at 9 of 10, a charge of 2 gives 11, which is stored as 10 and reported as full. The
// report is made each time a value reaches a limit, not only the first time.
void DnD_GaugeController::SetCurrentAmount(float value) {
    DragnDropRushController* game = dragnDropRushController.Get();
    if (value <= 0) {
        currentAmount = 0;
        if (game) game->GaugeIsEmpty();
        GaugeEmptyEvent.Invoke();
    } else if (value >= static_cast<float>(MaxAmount)) {
        currentAmount = static_cast<float>(MaxAmount);
        if (game) game->GaugeIsFull();
        GaugeFullEvent.Invoke();
    } else {
        currentAmount = value;
    }
    if (auto* g = gaugeImage.Get()) g->fillAmount = currentAmount / static_cast<float>(std::max(MaxAmount, 1));
}

Engine::Routine DnD_GaugeController::Drain() {
    // The loop never ends by itself and keeps waiting during a pause; only the subtraction is
    // skipped. Starting at 4 and losing 1 a second, an untouched gauge is empty on the fourth
    // tick.
    for (;;) {
        co_await Engine::WaitSeconds{std::max(DecayTics, 0.05f)};
        if (isPlaying) SetCurrentAmount(currentAmount - DecayAmount);
    }
}

void DnD_GaugeController::ResetGame() {
    // Written directly rather than through SetCurrentAmount, so that a reset never reports an
    // empty or full gauge.
    currentAmount = StartingAmount;
    if (auto* g = gaugeImage.Get()) g->fillAmount = currentAmount / static_cast<float>(std::max(MaxAmount, 1));
    Pause();
}

// ---- target

void DnD_TargetController::NewDirection() { direction = {Engine::Random::Range(0.0f, 1.0f), Engine::Random::Range(0.0f, 1.0f)}; }

void DnD_TargetController::Init(Engine::Vector2 relativeSize, Engine::Vector2 relativeStartPosition) {
    // Both components are drawn from 0 to 1, so the first heading never points left or down. A
    // target with no speed needs none.
    if (SpeedFactor > 0) NewDirection();
    Engine::RectTransform* r = rectTransform.Get();
    Engine::RectTransform* parent = r ? r->ParentRect() : nullptr;
    if (r == nullptr || parent == nullptr) return;
    const Engine::Vector2 size = parent->rect().size();
    // Turns fractions of the parent into offsets from its centre. In a parent of 1100 by 1300,
    // {0.5, 0.5} gives {0, 0} and {0, 0} gives {-550, -650}; a relative size of {0.2, 0.2} gives
    // 220 by 260.
    startAnchoredPosition = {relativeStartPosition.x * size.x - size.x / 2, relativeStartPosition.y * size.y - size.y / 2};
    deltaSize = {relativeSize.x * size.x, relativeSize.y * size.y};
    r->anchoredPosition = startAnchoredPosition;
    r->sizeDelta = deltaSize;
}

void DnD_TargetController::OnFixedUpdate() {
    // The swelling after a drop shrinks from 1.25 back to 1 in a quarter of a second. It comes
    // before the isPlaying test, so it also finishes while the target is paused.
    if (glow_ > 0) {
        glow_ = std::max(0.0f, glow_ - GetWorld().time.fixedDeltaTime);
        if (auto* i = Image.Get()) i->rectTransform()->localScale = {1 + glow_, 1 + glow_, 1};
    }
    Engine::RectTransform* r = rectTransform.Get();
    Engine::RectTransform* parent = r ? r->ParentRect() : nullptr;
    if (!isPlaying || SpeedFactor <= 0 || r == nullptr || parent == nullptr) return;
    const Engine::Vector2 d = Normalised(direction);
    // SpeedFactor is a distance per fixed step, not per second: at 8 the target moves 8 units each
    // step.
    Engine::Vector2 p{r->anchoredPosition.x + d.x * SpeedFactor, r->anchoredPosition.y + d.y * SpeedFactor};
    // The play area's walls: on touching one the target leaves along the wall's normal, turned
    // by a random angle.
    const Engine::Vector2 half{parent->rect().size().x / 2 - r->sizeDelta.x / 2, parent->rect().size().y / 2 - r->sizeDelta.y / 2};
    // The centre may go as far as half on each axis: 440 to either side for a target 220 wide in
    // an area 1100 wide. Beyond that it is put back on the limit. In a corner both components are
    // set, and the normal becomes the diagonal.
    Engine::Vector2 normal{0, 0};
    if (p.x < -half.x) normal.x = 1, p.x = -half.x;
    if (p.x > half.x) normal.x = -1, p.x = half.x;
    if (p.y < -half.y) normal.y = 1, p.y = -half.y;
    if (p.y > half.y) normal.y = -1, p.y = half.y;
    r->anchoredPosition = p;
    if (normal.x != 0 || normal.y != 0) {
        // The default range of -50 to 50 stays under 90 degrees, so after touching a single wall
        // the target heads away from it.
        direction = Rotate(Normalised(normal), RandomAngle.GetRandomValue());
        ++bounces;
    }
}

void DnD_TargetController::OnDrop(Engine::PointerEventData& e) {
    Engine::RectTransform* r = rectTransform.Get();
    if (r == nullptr) return;
    if (AlphaHitTestMinimumThreshold > 0) {
        const Engine::Vector2 local = r->WorldToLocal(e.position);
        const Engine::Vector2 half{r->rect().size().x / 2, r->rect().size().y / 2};
        // Each offset is measured against its half side, and a sum of squares above 1 lies outside
        // the ellipse. For a 260 by 260 target, a drop at {100, 100} gives about 1.18 and is
        // refused although it is inside the rectangle. A side of zero length gives 2, which
        // refuses as well.
        const float ex = half.x > 0 ? local.x / half.x : 2, ey = half.y > 0 ? local.y / half.y : 2;
        if (ex * ex + ey * ey > 1) return;
    }
    glow_ = 0.25f;
    // This may end the game before it returns, since a full gauge calls the controller straight
    // away.
    if (auto* gauge = GaugeController.Get()) gauge->AddAmount();
}

void DnD_TargetController::ResetGame() {
    if (auto* r = rectTransform.Get()) r->anchoredPosition = startAnchoredPosition;
    if (SpeedFactor > 0) NewDirection();
    Pause();
}

// ---- draggable

void DnD_DraggableController::Init() {
    if (auto* r = rectTransform.Get()) startPosition = r->anchoredPosition;
}

// Serves both the reset of the game and the end of each drag.
void DnD_DraggableController::ResetGame() {
    if (auto* r = rectTransform.Get()) {
        r->localScale = {1, 1, 1};
        r->anchoredPosition = startPosition;
    }
}

void DnD_DraggableController::OnBeginDrag(Engine::PointerEventData& e) {
    Engine::RectTransform* r = rectTransform.Get();
    if (r == nullptr) return;
    // The object lies under the pointer while dragged; if it still took hits, it would catch the
    // drop in place of the target. OnEndDrag turns this back on.
    if (auto* i = image.Get()) i->raycastTarget = false;
    const Engine::Vector2 at = r->position();
    // Keeps the point where the object was grabbed under the pointer, so it does not jump. Grabbed
    // at 520 with its centre at 500, the offset is -20, and a pointer at 600 puts the centre at
    // 580.
    dragOffset = {at.x - e.position.x, at.y - e.position.y};
    r->localScale = {1.2f, 1.2f, 1};
    r->SetPosition({e.position.x + dragOffset.x, e.position.y + dragOffset.y});
}

void DnD_DraggableController::OnDrag(Engine::PointerEventData& e) {
    if (auto* r = rectTransform.Get()) r->SetPosition({e.position.x + dragOffset.x, e.position.y + dragOffset.y});
}

// The object goes home wherever it was released, ready for the next drag.
void DnD_DraggableController::OnEndDrag(Engine::PointerEventData&) {
    if (auto* i = image.Get()) i->raycastTarget = true;
    ResetGame();
}

// ---- game

void DragnDropRushController::OnCreate() {
    MiniGame::OnCreate();
    onGameStartEvent.AddListener([this] { Resume(); });
    onGamePauseEvent.AddListener([this] { Pause(); });
}

void DragnDropRushController::OnStart() {
    // The time limit decides by the scene's own rule, not as a plain loss.
    if (auto* t = timer.Get()) t->onTimeDoneEvent.RemoveAllListeners();
    if (TestWithoutJson) Init();
}

void DragnDropRushController::Init() {
    if (auto* d = DraggableController.Get()) d->Init();
    if (auto* t = TargetController.Get()) {
        // Set before the target's Init, which draws a heading only when the speed is above 0.
        t->SpeedFactor = TargetSpeedFactor;
        t->Init(TargetRelativeSize, TargetRelativePosition);
    }
    if (auto* g = GaugeController.Get()) g->Init();
    if (State() != GameState::PLAY) Pause();
}

void DragnDropRushController::Pause() {
    if (auto* t = TargetController.Get()) t->Pause();
    if (auto* g = GaugeController.Get()) g->Pause();
}

void DragnDropRushController::Resume() {
    if (auto* t = TargetController.Get()) t->Resume();
    if (auto* g = GaugeController.Get()) g->Resume();
}

// The PLAY test, shared with the two gauge reports below, keeps a late event from changing a
// result already reached.
void DragnDropRushController::TimeIsUp() {
    if (State() != GameState::PLAY) return;
    Pause();
    if (TimerUpConsequence == TimerUpEffect::Win) WinGame();
    else LoseGame();
    Pause();
}

void DragnDropRushController::GaugeIsFull() {
    if (!WinIfGaugeFull || State() != GameState::PLAY) return;
    WinGame();
    Pause();
}

void DragnDropRushController::GaugeIsEmpty() {
    if (!LooseIfGaugeEmpty || State() != GameState::PLAY) return;
    LoseGame();
    Pause();
}

void DragnDropRushController::ResetGame() {
    MiniGame::ResetGame();
    if (auto* d = DraggableController.Get()) d->ResetGame();
    if (auto* g = GaugeController.Get()) g->ResetGame();
    if (auto* t = TargetController.Get()) t->ResetGame();
}

}  // namespace Rovanter::DragnDropRush
