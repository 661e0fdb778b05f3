#include "engine/app/harness.h"
#include "minigames/action/drag_n_drop_rush/drag_n_drop_rush_game.h"

namespace Rovanter::DragnDropRush {

// Drags the object onto the target where it is now, again and again, until the scene is won
// (by a full gauge or by holding out until the time limit). Gives up after three minutes.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<DragnDropRushController>();
    if (game == nullptr || !game->DraggableController || !game->TargetController) return false;
    const Engine::Ref<DragnDropRushController> ref(*game);
    const Engine::Ref<DnD_DraggableController> object = game->DraggableController;
    const Engine::Ref<DnD_TargetController> target = game->TargetController;
    using Orvik::MiniGames::GameState;
    for (int drop = 0; drop < 600; ++drop) {
        if (!ref || ref->State() != GameState::PLAY) return ref && ref->State() == GameState::WIN;
        if (!object || !target) return false;
        const auto from = h.ScreenPoint(object->GetGameObject());
        const auto to = h.ScreenPoint(target->GetGameObject());
        if (!from || !to) return false;
        h.Drag(*from, *to, 3);
        if (drop == 2) h.Snapshot("playing");
        h.Frames(2);
    }
    return false;
}

}  // namespace Rovanter::DragnDropRush
