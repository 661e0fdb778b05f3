/*
 * Fills the record through which the registry can build, configure, solve and explain the lantern
 * game, keyed by its scene type.
 */
#include "minigames/action/lantern/descriptor.h"

#include "minigames/action/lantern/lantern_game.h"

namespace Rovanter::Lantern {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Lantern";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Lantern
