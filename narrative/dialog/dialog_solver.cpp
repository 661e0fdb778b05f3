#include "engine/app/harness.h"
#include "minigames/framework/ar_solving.h"
#include "narrative/dialog/dialog_game.h"

namespace Rovanter::Dialog {

// Reads the dialog as a player would: a touch on the bubble shows the whole block, a moment to
// read it, then next, until next no longer responds and the scene goes on.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::Dialog>();
    if (game == nullptr || !game->nextButton || !game->text) return false;
    const Engine::Ref<Engine::Button> next = game->nextButton;
    const Engine::Ref<Engine::Text> block = game->text;
    const Engine::GameObject* bubble = block->GetGameObject().Parent();
    constexpr int kMaxBlocks = 500;  // an author's dialog is far shorter; past that the solver gives up
    for (int read = 0; read < kMaxBlocks; ++read) {
        if (!next || !block) return true;  // the scene was left
        if (!next->interactable) return true;
        if (bubble != nullptr) h.Tap(*bubble);
        h.Seconds(0.3f);
        if (read == 1) h.Snapshot("reading");
        if (!h.Tap(next->GetGameObject())) return false;
        h.Seconds(0.2f);
    }
    return false;
}

// The AR dialog is read once the camera has found its picture: the speaker and the balloon
// appear on it, then the dialog is read as any other.
bool SolveAr(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::Dialog>(true);
    if (game == nullptr || !game->nextButton) return false;
    const Engine::Ref<Engine::Button> next = game->nextButton;
    if (!Orvik::AR::WaitWhileFilming(h, [&] { return !next || next->GetGameObject().ActiveInHierarchy(); })) return false;
    h.Seconds(1.0f);
    h.Snapshot("reading");
    return Solve(h);
}

}  // namespace Rovanter::Dialog
