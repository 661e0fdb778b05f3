#include <cmath>

#include "engine/app/harness.h"
#include "minigames/action/whack_a_mole/whack_a_mole_game.h"

namespace Rovanter::WhackAMole {

// Watches the targets and taps each one worth points as it nears the point where it shows
// itself; leaves the others alone. Gives up after three minutes of play.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<WhackAMoleGame>();
    if (game == nullptr) return false;
    const Engine::Ref<WhackAMoleGame> ref(*game);
    bool photographed = false;
    for (float waited = 0; waited < 180; waited += h.frameSeconds) {
        if (!ref || ref->State() != Orvik::MiniGames::GameState::PLAY) return ref && ref->State() == Orvik::MiniGames::GameState::WIN;
        bool tapped = false;
        for (const auto& t : ref->MovingTargets) {
            if (!t || t->ValueToAdd <= 0 || t->hasBeenClicked || !t->PointToReach) continue;
            const Engine::Vector2 at = t->RectTransform->anchoredPosition, show = t->PointToReach->anchoredPosition;
            const Engine::Vector2 hide = t->initialPosition;
            const float trip = std::hypot(show.x - hide.x, show.y - hide.y);
            if (std::hypot(show.x - at.x, show.y - at.y) > 0.25f * trip) continue;
            h.Tap(t->GetGameObject());
            tapped = true;
            if (!photographed) h.Snapshot("playing");
            photographed = true;
            break;
        }
        if (!tapped) h.Frames(1);
    }
    return false;
}

}  // namespace Rovanter::WhackAMole
