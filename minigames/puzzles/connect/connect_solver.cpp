#include "engine/app/harness.h"
#include "minigames/puzzles/connect/connect_game.h"

namespace Rovanter::Connect {

// Draws a line from each picture not yet connected to its partner, as the pairs stand on the
// board.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::ConnectGame>();
    if (game == nullptr) return false;
    const auto pairs = game->ItemsPairs;
    for (const auto& pair : pairs) {
        if (!pair.LeftItem || !pair.RightItem) return false;
        if (pair.LeftItem->IsConnected) continue;
        auto from = h.ScreenPoint(pair.LeftItem->GetGameObject());
        auto to = h.ScreenPoint(pair.RightItem->GetGameObject());
        if (!from || !to) return false;
        if (&pair == &pairs.back()) h.Snapshot("play");
        h.Drag(*from, *to, 16);
        h.Seconds(0.3f);
    }
    return true;
}

}  // namespace Rovanter::Connect
