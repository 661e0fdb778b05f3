/*
 * Turns a scene record's image assets into the session's targets. Each matching asset's texture
 * goes to ArSession::AddTarget; a picture that fails is passed over, and when none is learnt the
 * session is told through NoTargets.
 */
#include "minigames/framework/ar_targets.h"

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"

namespace Orvik::AR {

int LoadImageTargets(Rovanter::ScenarioUpdater& updater, ArSession& session, std::string_view step) {
    const std::string scene = updater.SceneData().key.value_or("?");
    int learnt = 0;
    for (Rovanter::Asset& asset : updater.SceneData().assets) {
        const std::string key = asset.key.value_or("");
        // The key need only contain kTargetKey, so "image-artarget-2" matches too; an asset
        // without a key does not.
        if (asset.kind != Rovanter::AssetKind::Image || key.find(kTargetKey) == std::string::npos) continue;
        Engine::TexturePtr picture = Rovanter::Configuration::UpdateSceneAsset(asset).texture;
        if (!picture) {
            Engine::Log::Warning("[" + std::string(step) + "] scene \"" + scene + "\", key \"" + key +
                                 "\": the target's picture cannot be read; the camera cannot look for it");
            continue;
        }
        // A picture answered with -1 is not counted: of three matching assets, one unreadable and
        // one refused, the result is 1.
        if (session.AddTarget(key, picture, scene) >= 0) ++learnt;
    }
    if (learnt == 0) {
        Engine::Log::Warning("[" + std::string(step) + "] scene \"" + scene + "\": no picture to look for (an Image asset keyed \"" +
                             std::string(kTargetKey) + "\")");
        session.NoTargets();
    }
    return learnt;
}

}  // namespace Orvik::AR
