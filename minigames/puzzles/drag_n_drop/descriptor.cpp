/*
 * Fills a descriptor for the drag-and-drop puzzle; its three scene types share one build,
 * configure and solve function, and Configure tells the variants apart.
 */
#include "minigames/puzzles/drag_n_drop/descriptor.h"

#include "minigames/puzzles/drag_n_drop/drag_n_drop_game.h"

namespace Rovanter::DragNDrop {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "DragnDropGame";
    d.sceneTypes = {std::string(kPlacedType), std::string(kPlacedLandscapeType), std::string(kFreeType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::DragNDrop
