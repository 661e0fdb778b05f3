#include "configuration/scenario_updater.h"
#include "minigames/action/lantern/lantern_game.h"

namespace Rovanter::Lantern {

// The lanterns are drawn by the game, so a scene record has nothing to fill beyond what the
// updater applies to every game (history items, allowed attempts).
void Configure(ScenarioUpdater& updater) {
    if (updater.GameAs<LanternGame>(kSceneType) == nullptr) return;
}

}  // namespace Rovanter::Lantern
