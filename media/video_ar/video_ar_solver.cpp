/*
 * Plays the video scene through the harness: it waits for the continue button to show, takes one
 * snapshot once the clip is past frame 30 with a target in sight, and taps the button.
 */
#include "engine/app/harness.h"
#include "media/video_ar/video_ar_game.h"
#include "minigames/framework/ar_solving.h"

namespace Rovanter::VideoAr {

// Watches the clip on the picture the camera films, then touches "Continuer".
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::VideoAR>();
    if (game == nullptr) return false;
    const Engine::Ref<Orvik::MiniGames::VideoAR> g(game);
    bool snapped = false;
    const bool ended = Orvik::AR::WaitWhileFilming(h, [&] {
        if (!g) return true;
        if (!snapped && g->videoPlayer && g->videoPlayer->frame() > 30 && Orvik::AR::SomeTargetSeen(h)) snapped = true, h.Snapshot("playing");
        return g->buttonContinue && g->buttonContinue->ActiveInHierarchy();
    });
    // The wait also ends when the game is gone, so its result alone does not prove that there is a
    // button to tap.
    if (!ended || !g || !g->buttonContinue) return false;
    return h.Tap(*g->buttonContinue.Get());
}

}  // namespace Rovanter::VideoAr
