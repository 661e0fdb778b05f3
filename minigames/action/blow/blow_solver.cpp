#include "engine/app/harness.h"
#include "minigames/action/blow/blow_game.h"

namespace Rovanter::Blow {

// Without a microphone, as a player would: blows by holding the space bar in short breaths and,
// in the scattered set-up, touches the hidden picture once nothing covers it any more.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<BlowGame>();
    if (game == nullptr) return false;
    const Engine::Ref<BlowGame> ref(*game);
    using Orvik::MiniGames::GameState;
    for (int breath = 0; breath < 120; ++breath) {
        if (!ref || ref->State() != GameState::PLAY) return ref && ref->State() == GameState::WIN;
        h.HoldKey(Engine::Key::Space, 0.4f);
        if (breath == 0) h.Snapshot("playing");
        h.Seconds(0.3f);
        if (ref->MoveGame && ref->ImageToClick) h.Tap(ref->ImageToClick->GetGameObject());
    }
    return ref && ref->State() == GameState::WIN;
}

}  // namespace Rovanter::Blow
