/*
 * Loads the image targets into the AR session found below the game's object, then hands the game
 * the first asset of type "Video". Later videos are not looked at. A scene without one only logs a
 * warning, and its targets are loaded all the same.
 */
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "media/video_ar/video_ar_game.h"
#include "minigames/framework/ar_targets.h"

namespace Rovanter::VideoAr {

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::VideoAR>(kSceneType);
    if (game == nullptr) return;
    if (auto* session = game->GetGameObject().GetComponentInChildren<Orvik::AR::ArSession>(true))
        Orvik::AR::LoadImageTargets(updater, *session, "UpdateVideoAR");
    for (const Asset& asset : updater.SceneData().assets) {
        if (asset.type.value_or("") != "Video") continue;
        game->InitializeVideoAR(updater.SceneData(), asset);
        return;
    }
    Engine::Log::Warning("[ScenarioUpdater] [UpdateVideoAR] Video not found from JSon data.");
}

}  // namespace Rovanter::VideoAr
