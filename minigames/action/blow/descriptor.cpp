/*
 * Fills the registry's record for the blow game, joining its name and two scene types to the
 * functions that build, configure and solve it.
 */
#include "minigames/action/blow/descriptor.h"

#include "minigames/action/blow/blow_game.h"

namespace Rovanter::Blow {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Blow";
    d.sceneTypes = {std::string(kMoveType), std::string(kClickType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Blow
