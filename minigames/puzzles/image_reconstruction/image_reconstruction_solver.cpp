/*
 * Plays the puzzle by taps alone, as a player would, so that selection, panel and validation are
 * all exercised.
 */
#include "engine/app/harness.h"
#include "minigames/puzzles/image_reconstruction/image_reconstruction_game.h"

namespace Rovanter::ImageReconstruction {

// Touches each part, picks the candidate showing the part's right picture (the author's answer),
// then presses the validate button.
bool Solve(Engine::Harness& h) {
    using namespace Orvik::MiniGames;
    auto* game = h.world().FindObjectOfType<ImageReconstructionGame>();
    if (game == nullptr) return false;
    const auto parts = game->Parts;
    for (const auto& part : parts) {
        if (!part) return false;
        // A part that is already right needs no touch.
        if (part->IsPartRight()) continue;
        if (!h.Tap(part->GetGameObject())) return false;
        h.Seconds(0.3f);
        // Taken while the last part's panel is open.
        if (&part == &parts.back()) h.Snapshot("play");
        const ImageReconstructionSprite* right = nullptr;
        for (auto* candidate : h.world().FindObjectsOfType<ImageReconstructionSprite>())
            if (candidate->linkedPart.Get() == part.Get() && candidate->sprite == part->RightSprite) right = candidate;
        if (right == nullptr || !h.Tap(right->GetGameObject())) return false;
        h.Seconds(0.3f);
    }
    Engine::GameObject* validate = h.Find("Canvas/Validate");
    if (validate == nullptr || !h.Tap(*validate)) return false;
    h.Seconds(0.2f);
    // True means that the taps went through; the verdict itself is not read here.
    return true;
}

}  // namespace Rovanter::ImageReconstruction
