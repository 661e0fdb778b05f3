#include "engine/app/harness.h"
#include "media/scan_ar/scan_ar.h"
#include "minigames/framework/ar_controller.h"
#include "minigames/framework/ar_solving.h"

namespace Rovanter::ScanAr {

// Pointing the camera is the player's walk, not a touch: the solver waits for the camera to find
// the picture (the rehearsal's camera is a film in which it appears) and gives up when the
// camera fails.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::ARController>();
    if (game == nullptr) return false;
    const Engine::Ref<Orvik::MiniGames::ARController> g(game);
    bool snapped = false;
    return Orvik::AR::WaitWhileFilming(h, [&] {
        if (!g) return true;
        if (!snapped && Orvik::AR::SomeTargetSeen(h)) snapped = true, h.Snapshot("found");
        return g->State() == Orvik::MiniGames::GameState::WIN;
    });
}

}  // namespace Rovanter::ScanAr
