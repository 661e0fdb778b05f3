#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "media/painter/painter_game.h"

namespace Rovanter::Painter {

// The painter plays as authored; a scene may give the picture the painting starts from (a
// colouring page) as an image asset.
void Configure(ScenarioUpdater& updater) {
    auto* painter = updater.GameAs<Orvik::Painter::Painter>(kSceneType);
    if (painter == nullptr) return;
    const Configuration::SceneValues values(updater, "[UpdatePainter]");
    if (Engine::SpritePtr picture = values.Picture(kPictureKey); picture && picture->texture) {
        painter->DefaultImage = picture->texture;
        painter->ResetBase();
    }
}

}  // namespace Rovanter::Painter
