/*
 * Fills in the registry's entry for the sliding puzzle, tying its single scene type to the
 * functions that build, configure and solve it.
 */
#include "minigames/puzzles/sliding_puzzle/descriptor.h"

#include "minigames/puzzles/sliding_puzzle/sliding_puzzle_game.h"

namespace Rovanter::Sliding {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "SlidingPuzzle";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Sliding
