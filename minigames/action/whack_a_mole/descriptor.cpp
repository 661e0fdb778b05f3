/*
 * Fills in what the registry needs to offer, build, configure and solve this game, tutorial text
 * and its key included.
 */
#include "minigames/action/whack_a_mole/descriptor.h"

#include "minigames/action/whack_a_mole/whack_a_mole_game.h"

namespace Rovanter::WhackAMole {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "WhackAMole";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::WhackAMole
