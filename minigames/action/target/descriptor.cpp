/*
 * Fills in the record by which the registry knows the target game: its name, its scene type, its
 * tutorial text and its entry functions.
 */
#include "minigames/action/target/descriptor.h"

#include "minigames/action/target/target_game.h"

namespace Rovanter::TargetDuel {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "TargetGame";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::TargetDuel
