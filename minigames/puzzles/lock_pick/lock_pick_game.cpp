/*
 * Runs a row of locks, each opened by dragging its bar to a hidden friction point and letting go
 * there. LockPickGame::SetContent lays out the columns and starts each Lock through Init, which
 * must come before a drag because it links the lock to its game. Pointer events pass through Drag,
 * which moves the bar, to EndDrag, which opens the lock or puts it back with an error. Opening the
 * last lock does not win by itself; CheckVictory decides that when called.
 */
#include "minigames/puzzles/lock_pick/lock_pick_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "minigames/framework/touch_feedback.h"

namespace Orvik::MiniGames {

// ---------------------------------------------------------------- Lock

void Lock::Init(LockState state, float point, float tol, float start, float resist, Engine::SpritePtr lockSprite,
                Engine::SpritePtr unlockSprite, Engine::SpritePtr wronSprite, LockPickGame& game) {
    State = state;
    frictionPoint = point;
    tolerance = tol;
    startPosition = start;
    // Drag divides by this factor, so zero must not get through.
    resistanceFactor = resist == 0 ? 1 : resist;
    lockedSprite = std::move(lockSprite);
    unlockedSprite = std::move(unlockSprite);
    wrongSprite = std::move(wronSprite);
    linkedGame = game;
    dragging_ = false;
    Show(State == LockState::UNLOCKED ? unlockedSprite : lockedSprite);
    // A lock that starts open shows its bar already at the friction point.
    SetBarY(State == LockState::UNLOCKED ? frictionPoint : startPosition);
}

float Lock::BarY() const { return Bar ? Bar->anchoredPosition.y : 0; }

void Lock::SetBarY(float y) {
    if (Bar) Bar->anchoredPosition.y = y;
}

void Lock::Show(const Engine::SpritePtr& sprite) {
    if (Indicator) Indicator->sprite = sprite;
}

// The edge itself is outside: with a tolerance of 20, a bar 19.9 away fits and one 20 away does
// not.
bool Lock::AtFrictionPoint() const { return std::abs(BarY() - frictionPoint) < tolerance; }

// Drag and EndDrag use linkedGame and Bar unchecked after this test, so both must stay part of it.
bool Lock::Movable() const {
    return State == LockState::LOCKED && linkedGame && linkedGame->State() == GameState::PLAY && Bar;
}

void Lock::Drag(float pointerWorldY) {
    if (!Movable()) return;
    // The bar's height is read in its parent's units, where the friction point and limits are.
    Engine::RectTransform* parent = Bar->ParentRect();
    const float pointer = parent ? parent->WorldToLocal({Bar->position().x, pointerWorldY}).y : pointerWorldY;
    const Engine::Vector2 limit = linkedGame->DragLimit;
    // The bar covers only a part of the gap at each event: from -100 towards a pointer at 100 with
    // factor 4 it goes to -50. Factor 1 follows the finger.
    const float y = BarY() + (pointer - BarY()) / resistanceFactor;
    SetBarY(std::clamp(y, std::min(limit.x, limit.y), std::max(limit.x, limit.y)));
    // Only a hint while dragging; State does not change until the bar is let go.
    Show(AtFrictionPoint() ? unlockedSprite : wrongSprite);
}

void Lock::EndDrag() {
    if (!Movable()) return;
    if (AtFrictionPoint()) {
        Show(unlockedSprite);
        State = LockState::UNLOCKED;
        // Snaps from wherever in the window the bar was let go to the exact point.
        SetBarY(frictionPoint);
        FeedbackOf(GetGameObject()).Pop();
    } else {
        Show(lockedSprite);
        State = LockState::LOCKED;
        SetBarY(startPosition);
        FeedbackOf(GetGameObject()).Shake();
        // Counted last, when the lock is back at its start.
        linkedGame->AddError();
    }
}

void Lock::OnBeginDrag(Engine::PointerEventData& e) {
    // Decided once for the whole gesture: a drag begun on a lock that could not move stays
    // ignored, even if the lock becomes movable meanwhile.
    dragging_ = Movable();
    if (dragging_) Drag(e.position.y);
}

void Lock::OnDrag(Engine::PointerEventData& e) {
    if (dragging_) Drag(e.position.y);
}

void Lock::OnEndDrag(Engine::PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    EndDrag();
}

// ---------------------------------------------------------------- LockPickGame

namespace {
Engine::SpritePtr SpriteOf(const Engine::Ref<Engine::Image>& image) { return image ? image->sprite : nullptr; }
}  // namespace

void LockPickGame::SetContent(const std::vector<LockData>* info) {
    if (info == nullptr) return;
    // InitGameBase and ResetGame pass data itself, which needs no copy.
    if (&data != info) data = *info;
    const int shown = ActiveLocks();
    // A positive rowWidth wins; otherwise the width comes from the row that holds the columns,
    // less 100.
    float width = rowWidth;
    if (width <= 0 && !columns.empty() && columns[0])
        if (Engine::RectTransform* row = columns[0]->ParentRect()) width = row->rect().width - 100;
    for (size_t i = 0; i < Locks.size(); ++i) {
        Lock* lock = Locks[i].Get();
        if (lock == nullptr) continue;
        const bool used = static_cast<int>(i) < shown;
        if (i < columns.size() && columns[i]) {
            columns[i]->GetGameObject().SetActive(used);
            // Shares the width evenly among the locks in use: 3 locks in 600 stand at -200, 0 and
            // 200.
            columns[i]->anchoredPosition.x = width * ((static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(shown, 1)) - 0.5f);
        }
        if (!used) continue;
        const LockData& d = data[i];
        Engine::Log::Info("[LockPickGame] lock " + std::to_string(i) + " starts at " + std::to_string(d.StartPoint));
        lock->Init(d.State, d.FrictionPoint, d.Tolerance, d.StartPoint, d.ResistanceFactor, SpriteOf(LockedIndicator),
                   SpriteOf(UnlockIndicator), SpriteOf(WrongIndicator), *this);
    }
}

// Locks without data are hidden by SetContent, and data beyond the last lock is ignored.
int LockPickGame::ActiveLocks() const { return static_cast<int>(std::min(data.size(), Locks.size())); }

void LockPickGame::CheckVictory() {
    if (State() != GameState::PLAY) return;
    for (int i = 0; i < ActiveLocks(); ++i)
        if (Locks[static_cast<size_t>(i)] && Locks[static_cast<size_t>(i)]->State == LockState::LOCKED) {
            // Stops at the first lock still closed, so one attempt costs one error however many
            // are left.
            FeedbackOf(Locks[static_cast<size_t>(i)]->GetGameObject()).Shake();
            AddError();
            return;
        }
    WinGame();
}

void LockPickGame::InitGameBase() {
    SetContent(&data);
    MiniGame::InitGameBase();
}

void LockPickGame::ResetGame() {
    // data still holds the configured values, so each used lock returns to its first state and
    // position.
    SetContent(&data);
    MiniGame::ResetGame();
}

}  // namespace Orvik::MiniGames
