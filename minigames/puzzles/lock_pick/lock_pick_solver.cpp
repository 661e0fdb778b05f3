/*
 * Plays either scene through the harness with presses, drags and taps, as a player would. Solve
 * picks the routine from the game it finds in the world. For the lock, each closed pin is lifted
 * until its lamp turns green; for the selection, items whose tick differs from the data are
 * scrolled into view and tapped. Both finish by tapping the validate button and return that tap's
 * result, without checking that the game was won.
 */
#include <cmath>

#include "engine/app/harness.h"
#include "engine/ui/widgets.h"
#include "minigames/puzzles/lock_pick/lock_pick_game.h"
#include "minigames/puzzles/lock_pick/selection_game.h"

namespace Rovanter::LockPick {
namespace {
using Orvik::MiniGames::Lock;
using Orvik::MiniGames::LockPickGame;
using Orvik::MiniGames::LockState;
using Orvik::MiniGames::SelectionGame;

// A player lifts the pin slowly, wiggling the finger so the heavy bar keeps up with it, and lets
// go as soon as the lamp turns green.
bool PickLock(Engine::Harness& h, const LockPickGame& game, Lock& lock) {
    Engine::RectTransform* bar = lock.Bar.Get();
    Engine::RectTransform* slot = bar ? bar->ParentRect() : nullptr;
    if (slot == nullptr) return false;
    auto screen = [&](float y) { return slot->LocalToWorld({bar->anchoredPosition.x, y}); };
    const float low = std::min(game.DragLimit.x, game.DragLimit.y), high = std::max(game.DragLimit.x, game.DragLimit.y);
    auto green = [&] { return lock.Indicator && lock.Indicator->sprite == game.UnlockIndicator->sprite; };
    h.Press(bar->position());
    float target = lock.BarY();
    h.MoveTo(screen(target + 30));
    h.MoveTo(screen(target));
    // The target climbs 4 units at a time, and the finger waits up to 40 moves for the bar to come
    // within 1 unit. Shifting by half a unit either way makes each move differ from the last. The
    // climb stops on green or once the target has passed the upper limit.
    while (!green() && target <= high) {
        target += 4;
        for (int i = 0; i < 40 && std::abs(lock.BarY() - target) > 1 && !green(); ++i)
            h.MoveTo(screen(target + (i % 2 == 0 ? 0.5f : -0.5f)));
    }
    h.Release();
    h.Seconds(0.3f);
    (void)low;
    return lock.State == LockState::UNLOCKED;
}

bool SolveLockPick(Engine::Harness& h, LockPickGame& game) {
    for (int i = 0; i < game.ActiveLocks(); ++i) {
        Lock* lock = game.Locks[static_cast<size_t>(i)].Get();
        if (lock == nullptr) return false;
        // Pins that are already open are skipped; one that stays closed ends the attempt.
        if (lock->State == LockState::LOCKED && !PickLock(h, game, *lock)) return false;
        if (i == 0) h.Snapshot("playing");
    }
    return game.validateButton && h.Tap(*game.validateButton);
}

// Scrolls the grid until the item shows whole in the view, as a thumb would.
bool ScrollTo(Engine::Harness& h, const SelectionGame& game, Engine::GameObject& item) {
    Engine::RectTransform* view = game.ScrollView.Get();
    auto* rect = item.GetComponent<Engine::RectTransform>();
    if (view == nullptr || rect == nullptr) return false;
    for (int tries = 0; tries < 12; ++tries) {
        const Engine::Rect v = view->WorldRect(), r = rect->WorldRect();
        if (r.yMin() >= v.yMin() && r.yMax() <= v.yMax()) return true;
        // One swipe covers at most 60% of the view, so 540 for a view 900 high, and less when the
        // item is nearer. An item below the centre gives dir = 1: the finger moves up and the
        // content follows it.
        const float step = std::min(v.height * 0.6f, std::abs(r.center().y - v.center().y));
        const float dir = r.center().y < v.center().y ? 1.f : -1.f;
        h.Drag(v.center() - Engine::Vector2{0, dir * step / 2}, v.center() + Engine::Vector2{0, dir * step / 2}, 12);
        h.Seconds(0.3f);
    }
    return false;
}

bool SolveSelection(Engine::Harness& h, SelectionGame& game) {
    const auto items = game.allClickacbleItems;
    for (size_t i = 0; i < items.size() && i < game.data.size(); ++i) {
        if (!items[i]) return false;
        // A tap toggles the tick, so an item already in the right state must be left alone.
        if (items[i]->isChecked == game.data[i].IsRightItem) continue;
        if (!ScrollTo(h, game, items[i]->GetGameObject()) || !h.Tap(items[i]->GetGameObject())) return false;
        h.Seconds(0.2f);
    }
    h.Snapshot("playing");
    return game.validateButton && h.Tap(*game.validateButton);
}
}  // namespace

bool Solve(Engine::Harness& h) {
    if (auto* lock = h.world().FindObjectOfType<LockPickGame>()) return SolveLockPick(h, *lock);
    if (auto* selection = h.world().FindObjectOfType<SelectionGame>()) return SolveSelection(h, *selection);
    return false;
}

}  // namespace Rovanter::LockPick
