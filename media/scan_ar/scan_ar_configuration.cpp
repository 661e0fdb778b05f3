#include "configuration/scenario_updater.h"
#include "media/scan_ar/scan_ar.h"
#include "minigames/framework/ar_controller.h"
#include "minigames/framework/ar_targets.h"

namespace Rovanter::ScanAr {

// Nothing to fill but the picture to look for.
void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::ARController>("ARController");
    if (game == nullptr) return;
    if (auto* session = game->GetGameObject().GetComponentInChildren<Orvik::AR::ArSession>(true))
        Orvik::AR::LoadImageTargets(updater, *session, "UpdateScanAR");
}

}  // namespace Rovanter::ScanAr
