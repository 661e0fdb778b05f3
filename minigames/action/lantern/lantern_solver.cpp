#include "engine/app/harness.h"
#include "minigames/action/lantern/lantern_game.h"

namespace Rovanter::Lantern {

// Taps every lantern still dark, as a player would, waiting a little between taps.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<LanternGame>();
    if (game == nullptr) return false;
    const std::vector<Engine::Ref<Engine::Button>> lanterns = game->lanterns;
    for (const auto& lantern : lanterns) {
        if (!lantern) return false;
        if (!lantern->interactable) continue;
        if (!h.Tap(lantern->GetGameObject())) return false;
        h.Seconds(0.2f);
    }
    return true;
}

}  // namespace Rovanter::Lantern
