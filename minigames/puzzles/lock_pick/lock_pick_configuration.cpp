/*
 * Replaces the authored content of the lock and selection games with what the scenario's assets
 * say. Configure picks the game by scene type, and each updater collects its items in a local list
 * and hands them over with one SetContent call. Values that cannot be used are reported through
 * Warn and then replaced or left out, so one bad asset does not stop the rest. When nothing usable
 * is found, SetContent is not called and the authored content stays.
 */
#include <algorithm>
#include <string>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "minigames/puzzles/lock_pick/lock_pick_game.h"
#include "minigames/puzzles/lock_pick/selection_game.h"

namespace Rovanter::LockPick {
namespace {
using Orvik::MiniGames::ClickableItemData;
using Orvik::MiniGames::LockData;
using Orvik::MiniGames::LockPickGame;
using Orvik::MiniGames::LockState;
using Orvik::MiniGames::SelectionGame;

// The part may stand anywhere in the key, so numbered or prefixed keys match too; an asset without
// a key never does.
bool Contains(const std::optional<std::string>& key, std::string_view part) {
    return key && key->find(part) != std::string::npos;
}

void Warn(ScenarioUpdater& updater, const std::string& key, const std::string& what) {
    Engine::Log::Warning("[ScenarioUpdater] scene \"" + updater.SceneData().key.value_or("") + "\", asset \"" + key + "\": " + what);
}

// Below this share of a pin's height no finger can stop the bar in the window: the pin could
// never open, so a smaller tolerance is raised to it.
constexpr float kMinToleranceShare = 0.03f;

float Number(ScenarioUpdater& updater, const Asset& asset, float fallback) {
    const auto v = Configuration::ParseFloat(asset.value.value_or(""));
    // Infinity and NaN count as no number, as they would spread through the positions worked out
    // from them.
    if (v && std::isfinite(*v)) return *v;
    Warn(updater, asset.key.value_or(""), "\"" + asset.value.value_or("") + "\" is not a number; " + std::to_string(fallback) + " is used");
    return fallback;
}

// Each "state-lock" asset makes one lock, and the assets whose refKey is its key give the details.
// Positions arrive as shares of the slot's height from the bottom and become units from its
// centre: at a height of 400, a share of 0.75 is 100 and 0 is -200.
void UpdateLockPickGame(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<LockPickGame>("lockPickGame");
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    const Engine::RectTransform* slot = !game->Locks.empty() && game->Locks[0] && game->Locks[0]->Bar
                                            ? game->Locks[0]->Bar->ParentRect()
                                            : nullptr;
    const float H = slot ? slot->rect().height : 0;
    // DragLimit may hold its ends in either order.
    const float low = std::min(game->DragLimit.x, game->DragLimit.y), high = std::max(game->DragLimit.x, game->DragLimit.y);
    std::vector<LockData> locks;
    for (const Asset& stateAsset : scene.assets) {
        if (!Contains(stateAsset.key, "state-lock")) continue;
        const std::string& key = *stateAsset.key;
        LockData lock;
        // Only the exact value "locked" locks; another value, or none, gives an open lock.
        lock.State = stateAsset.value == "locked" ? LockState::LOCKED : LockState::UNLOCKED;
        // Used when the scene names no such point: the bar starts at the lower end and the pin
        // opens halfway.
        lock.StartPoint = low;
        lock.FrictionPoint = (low + high) / 2;
        for (const Asset& a : scene.assets) {
            if (a.refKey != key || !a.key) continue;
            // The tolerance is a share measured from the middle as well: 0.55 at a height of 400
            // gives 220 - 200, so 20 units on either side of the friction point.
            if (Contains(a.key, "startpoint-lock")) lock.StartPoint = H * Number(updater, a, 0) - H / 2;
            else if (Contains(a.key, "frictionpoint-lock")) lock.FrictionPoint = H * Number(updater, a, 0.5f) - H / 2;
            else if (Contains(a.key, "tolerance-lock")) lock.Tolerance = H * Number(updater, a, 0.55f) - H / 2;
            else if (Contains(a.key, "resistancefactor-lock")) lock.ResistanceFactor = Number(updater, a, 1);
        }
        // Drag keeps the bar within these limits, so a point far outside them could not be
        // reached.
        if (lock.FrictionPoint < low || lock.FrictionPoint > high) {
            Warn(updater, key, "the friction point is beyond the bar's reach; it is brought within it");
            lock.FrictionPoint = std::clamp(lock.FrictionPoint, low, high);
        }
        // At a height of 400 the least is 12 units: a share of 0.52 gives 8 and is raised, 0.55
        // gives 20 and is kept.
        if (lock.Tolerance < kMinToleranceShare * H) {
            Warn(updater, key, "the tolerance leaves no window to stop the bar in; " + std::to_string(kMinToleranceShare * H) + " units are used");
            lock.Tolerance = kMinToleranceShare * H;
        }
        // Zero passes because Lock::Init reads it as 1. Between 0 and 1 the bar would run ahead of
        // the finger, since Drag divides by this factor: 0.5 would double each move.
        if (lock.ResistanceFactor < 0 || lock.ResistanceFactor > 20 || (lock.ResistanceFactor > 0 && lock.ResistanceFactor < 1)) {
            Warn(updater, key, "the resistance factor must lie between 1 and 20; 1 is used");
            lock.ResistanceFactor = 1;
        }
        locks.push_back(lock);
    }
    if (locks.empty()) {
        Warn(updater, "state-lock", "the scene has no lock; the authored locks are kept");
        return;
    }
    if (locks.size() > game->Locks.size()) {
        Warn(updater, "state-lock", "the scene has " + std::to_string(locks.size()) + " locks and the lock holds " +
                                        std::to_string(game->Locks.size()) + "; the others are left out");
        // The first locks in asset order are kept.
        locks.resize(game->Locks.size());
    }
    game->SetContent(&locks);
}

void UpdateLockSelectionGame(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<SelectionGame>("selectionGame");
    if (game == nullptr) return;
    std::vector<ClickableItemData> items;
    bool anyRight = false;
    for (Asset& asset : updater.SceneData().assets) {
        if (!Contains(asset.key, "image-item-selectiongame")) continue;
        ClickableItemData item;
        item.ItemSprite = Configuration::ParseSprite(asset);
        if (!item.ItemSprite) {
            Warn(updater, *asset.key, "the picture cannot be shown; the item is left out");
            // A picture left out does not count for anyRight either, even if its tag is true.
            continue;
        }
        const auto right = Configuration::ParseBool(asset.tag.value_or(""));
        if (!right) Warn(updater, *asset.key, "the tag \"" + asset.tag.value_or("") + "\" is neither true nor false; the item is a wrong one");
        // An unreadable tag has been reported just above and counts as false.
        item.IsRightItem = right.value_or(false);
        anyRight = anyRight || item.IsRightItem;
        items.push_back(std::move(item));
    }
    if (items.empty()) {
        Warn(updater, "image-item-selectiongame", "the scene has no picture to choose; the authored ones are kept");
        return;
    }
    if (!anyRight) Warn(updater, "image-item-selectiongame", "no picture is a right one: validating with none ticked wins");
    game->SetContent(&items);
}
}  // namespace

// Only the selection type is tested; each other type goes to the lock updater, which does nothing
// when its game is not found.
void Configure(ScenarioUpdater& updater) {
    if (updater.SceneData().type == kSelectionType) UpdateLockSelectionGame(updater);
    else UpdateLockPickGame(updater);
}

}  // namespace Rovanter::LockPick
