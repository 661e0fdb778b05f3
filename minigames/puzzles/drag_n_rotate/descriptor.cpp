/*
 * Fills in the registry's entry for the game, tying its scene type to the functions that build,
 * configure and solve it and to its tutorial text.
 */
#include "minigames/puzzles/drag_n_rotate/descriptor.h"

#include "minigames/puzzles/drag_n_rotate/drag_n_rotate_game.h"

namespace Rovanter::DragNRotate {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "DragAndRotateGame";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = UpdateDragnRotate;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::DragNRotate
