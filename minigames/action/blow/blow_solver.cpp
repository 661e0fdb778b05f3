#include <chrono>
#include <cmath>
#include <thread>

#include "engine/app/harness.h"
#include "minigames/action/blow/blow_game.h"

namespace Rovanter::Blow {
namespace {
using Orvik::MiniGames::GameState;

// Where the items are on screen now.
std::vector<Engine::Vector2> Places(const BlowGame& game) {
    std::vector<Engine::Vector2> places;
    for (const auto& o : game.ObjectsToMove)
        if (o && o->RectTransform) places.push_back(o->RectTransform->anchoredPosition);
    return places;
}

bool Moved(const std::vector<Engine::Vector2>& before, const std::vector<Engine::Vector2>& now) {
    if (before.size() != now.size()) return true;
    for (size_t i = 0; i < before.size(); ++i)
        if (std::hypot(now[i].x - before[i].x, now[i].y - before[i].y) > 1) return true;
    return false;
}

// A microphone hears (the blow button is hidden): the breath comes through it, in real time,
// so frames are stepped as the sound arrives. False when it has blown nothing for a while (a
// silent room), so the caller blows the other way.
bool BlowThroughTheMicrophone(Engine::Harness& h, const Engine::Ref<BlowGame>& ref) {
    using Clock = std::chrono::steady_clock;
    const std::vector<Engine::Vector2> start = Places(*ref);
    const auto begin = Clock::now();
    bool moved = false;
    for (int frame = 0; ref && ref->State() == GameState::PLAY; ++frame) {
        const double waited = std::chrono::duration<double>(Clock::now() - begin).count();
        if (!moved && waited > 4) return false;
        if (waited > 30) return false;
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (!ref) return false;
        if (!moved && Moved(start, Places(*ref))) {
            moved = true;
            h.Snapshot("playing");
        }
        if (moved && frame % 20 == 0 && ref->MoveGame && ref->ImageToClick) h.Tap(ref->ImageToClick->GetGameObject());
    }
    return ref && ref->State() == GameState::WIN;
}
}  // namespace

// As a player would: blows into the microphone when there is one, else (or when it stays
// silent) holds the space bar in short breaths; in the scattered set-up, touches the hidden
// picture once nothing covers it any more.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<BlowGame>();
    if (game == nullptr) return false;
    const Engine::Ref<BlowGame> ref(*game);
    h.Frames(2);
    if (!ref) return false;
    const bool microphone = ref->blowButton && !ref->blowButton->GetGameObject().ActiveInHierarchy();
    if (microphone && BlowThroughTheMicrophone(h, ref)) return true;
    for (int breath = 0; breath < 120; ++breath) {
        if (!ref || ref->State() != GameState::PLAY) return ref && ref->State() == GameState::WIN;
        h.HoldKey(Engine::Key::Space, 0.4f);
        if (breath == 0 && !microphone) h.Snapshot("playing");
        h.Seconds(0.3f);
        if (ref->MoveGame && ref->ImageToClick) h.Tap(ref->ImageToClick->GetGameObject());
    }
    return ref && ref->State() == GameState::WIN;
}

}  // namespace Rovanter::Blow
