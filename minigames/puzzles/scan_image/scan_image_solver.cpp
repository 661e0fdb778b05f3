#include "engine/app/harness.h"
#include "minigames/puzzles/scan_image/scan_image_game.h"

namespace Rovanter::Scan {

// For each item to find (where the record places it), drags the glass over that spot of the
// picture and taps the item through it.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::ScanImage>();
    if (game == nullptr || !game->GameBackground || !game->MagnifyingGlassRectTransform) return false;
    const Engine::Ref<Orvik::MiniGames::ScanImage> scan(game);
    const auto items = game->items;
    int found = 0;
    for (const auto& item : items) {
        if (!scan || scan->State() != Orvik::MiniGames::GameState::PLAY) break;
        if (!item || !item->isCorrectAnswer || item->isClicked) continue;
        const auto* rect = item->GetComponent<Engine::RectTransform>();
        if (rect == nullptr) return false;
        // The item's spot on the unenlarged picture.
        const Engine::Vector2 spot = scan->GameBackground->LocalToWorld(rect->anchoredPosition + scan->GameBackground->rect().center());
        const Engine::Vector2 glass = scan->MagnifyingGlassRectTransform->position();
        h.Drag(glass, spot, 12);
        h.Seconds(0.1f);
        h.Tap(spot);
        h.Seconds(0.3f);
        if (++found == 1) h.Snapshot("found");
    }
    return scan && scan->State() == Orvik::MiniGames::GameState::WIN;
}

}  // namespace Rovanter::Scan
