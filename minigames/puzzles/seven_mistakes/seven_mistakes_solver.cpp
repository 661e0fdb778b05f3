#include "engine/app/harness.h"
#include "minigames/puzzles/seven_mistakes/seven_mistakes_game.h"

namespace Rovanter::SevenMistakes {

// Touches every mistake not found yet, at the centre of its rectangle (the rectangles are what the
// scene record gives), as a player who has spotted them would.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::MistakeGame>();
    if (game == nullptr) return false;
    const std::vector<Engine::Ref<Orvik::MiniGames::MistakeButton>> mistakes = game->mistakeButtons;
    size_t touched = 0;
    for (const auto& mistake : mistakes) {
        if (!mistake) return false;
        if (mistake->isClicked) continue;
        if (!h.Tap(mistake->GetGameObject())) return false;
        h.Seconds(0.25f);
        if (++touched == (mistakes.size() + 1) / 2) h.Snapshot("half");
    }
    return true;
}

}  // namespace Rovanter::SevenMistakes
