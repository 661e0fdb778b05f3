/*
 * Fills the registry's record for the mirror game, tying its scene type and tutorial text to the
 * functions that build, configure and solve it.
 */
#include "minigames/action/mirror/descriptor.h"

#include "minigames/action/mirror/mirror_game.h"

namespace Rovanter::Mirror {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "MirrorGame";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Mirror
