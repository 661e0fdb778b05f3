#include <chrono>
#include <thread>

#include "engine/app/harness.h"
#include "media/photobooth/photobooth_game.h"

namespace Rovanter::Photobooth {

// Waits for the camera's picture (or its message when there is none), takes the photo, looks
// at it for a moment and saves it, as a player would. Sharing is left alone: it would open the
// desktop's handler.
bool Solve(Engine::Harness& h) {
    auto* found = h.world().FindObjectOfType<Orvik::Photomaton::PhotomatonController>();
    if (found == nullptr) return false;
    const Engine::Ref<Orvik::Photomaton::PhotomatonController> game(found);
    // A camera starts in real time, whatever the pace of the frames: a headless rehearsal steps
    // much faster than the clock, so each look also lets a moment pass.
    h.Until([&] {
        if (!game) return true;
        const bool message = game->cameraMessage && game->cameraMessage->GetGameObject().ActiveInHierarchy();
        const bool picture = game->webcamTexture && game->webcamTexture->width() >= 100;
        if (!message && !picture) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return message || picture;
    }, 10);
    h.Seconds(0.3f);
    h.Snapshot("live");
    if (!game || !game->takeButton || !h.Tap(game->takeButton->GetGameObject())) return false;
    if (!h.Until([&] { return game && game->IsShowingPhoto(); }, 5)) return false;
    h.Seconds(0.5f);
    h.Snapshot("photo");
    return game && game->saveButton && h.Tap(game->saveButton->GetGameObject());
}

}  // namespace Rovanter::Photobooth
