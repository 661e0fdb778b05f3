#include "engine/app/harness.h"
#include "minigames/puzzles/image_navigation/image_navigation_game.h"

namespace Rovanter::ImageNavigation {

// Reads each page a moment, turns it with the right arrow, and presses OK on the last one.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::ImageNavigation>();
    if (game == nullptr || !game->RightButton || !game->OkButton) return false;
    for (size_t page = 0; page < game->NavigationData.size() + 1; ++page) {
        h.Seconds(0.5f);
        if (page == 1) h.Snapshot("playing");
        if (game->OkButton->ActiveInHierarchy()) return h.Tap(*game->OkButton);
        if (!game->RightButton->ActiveInHierarchy() || !h.Tap(*game->RightButton)) return false;
    }
    return false;
}

}  // namespace Rovanter::ImageNavigation
