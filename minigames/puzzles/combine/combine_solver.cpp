#include <set>

#include "engine/app/harness.h"
#include "minigames/puzzles/combine/combine_game.h"

namespace Rovanter::Combine {

// Drags the recipe's components (as the author set them, in recipe order) from the grid into the
// pot, or one into each slot, leaves the decoys where they are, and presses the combine button.
bool Solve(Engine::Harness& h) {
    using namespace Orvik::MiniGames;
    auto* game = h.world().FindObjectOfType<CombineGame>();
    if (game == nullptr || game->IsRefused() || !game->targetedComponent || game->slots.empty() || !game->combineButton) return false;
    std::vector<std::string> wanted;
    for (const Recipe& r : game->targetedComponent->recipes)
        for (int k = 0; k < r.quantity; ++k) wanted.push_back(r.component ? r.component->componentName : std::string());
    std::set<const ComponentButton*> used;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const ComponentButton* button = nullptr;
        for (const auto& ref : game->componentButtons) {
            const ComponentButton* b = ref.Get();
            if (b && !used.contains(b) && b->GetGameObject().ActiveInHierarchy() && b->linkedComponent &&
                b->linkedComponent->componentName == wanted[i]) {
                button = b;
                break;
            }
        }
        const ComponentSlot* slot = game->hasOneSlot ? game->slots.front().Get() : game->slots.at(i % game->slots.size()).Get();
        if (button == nullptr || slot == nullptr) return false;
        used.insert(button);
        const auto from = h.ScreenPoint(button->GetGameObject()), to = h.ScreenPoint(slot->GetGameObject());
        if (!from || !to) return false;
        h.Drag(*from, *to, 14);
        h.Seconds(0.3f);
        if (i == 0) h.Snapshot("play");
    }
    h.Snapshot("before-win");
    if (!h.Tap(game->combineButton->GetGameObject())) return false;
    return h.Until([&] { return game->State() == GameState::WIN; }, 3);
}

}  // namespace Rovanter::Combine
