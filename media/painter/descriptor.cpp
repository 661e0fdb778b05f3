/*
 * Fills the descriptor through which the painter is built, configured and solved, with one builder
 * serving both the portrait and the landscape scene type.
 */
#include "media/painter/descriptor.h"

#include "media/painter/painter_game.h"

namespace Rovanter::Painter {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Painter";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = Orvik::Painter::kTutorialText;
    d.tutorialTextKey = Orvik::Painter::kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Painter
