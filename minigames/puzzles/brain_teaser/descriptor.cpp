/*
 * Fills in the record the registry reads for this puzzle: its scene type, the functions that
 * build, configure and solve it, and its tutorial text.
 */
#include "minigames/puzzles/brain_teaser/descriptor.h"

#include "minigames/puzzles/brain_teaser/brain_teaser_game.h"

namespace Rovanter::BrainTeaser {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "BrainTeaser";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = UpdateBrainTeaser;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::BrainTeaser
