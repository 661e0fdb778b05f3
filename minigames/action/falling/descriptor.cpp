/*
 * Fills the registry's record for the falling game, joining its name and single scene type to the
 * functions that build, configure and solve it.
 */
#include "minigames/action/falling/descriptor.h"

#include "minigames/action/falling/falling_game.h"

namespace Rovanter::Falling {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "FallingGame";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Falling
