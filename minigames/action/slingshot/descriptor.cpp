/*
 * Fills the record that describes the slingshot to the registry: its scene type, tutorial text and
 * functions to build, configure and solve it.
 */
#include "minigames/action/slingshot/descriptor.h"

#include "minigames/action/slingshot/slingshot_game.h"

namespace Rovanter::Slingshot {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Slingshot";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Slingshot
