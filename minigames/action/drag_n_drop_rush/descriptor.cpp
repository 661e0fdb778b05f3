/*
 * Fills the registry's record for the drag-and-drop rush, joining its name and single scene type
 * to the functions that build, configure and solve it.
 */
#include "minigames/action/drag_n_drop_rush/descriptor.h"

#include "minigames/action/drag_n_drop_rush/drag_n_drop_rush_game.h"

namespace Rovanter::DragnDropRush {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "DragnDropRush";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::DragnDropRush
