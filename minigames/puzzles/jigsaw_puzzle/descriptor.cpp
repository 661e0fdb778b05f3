/*
 * Fills the record through which the registry reaches the jigsaw: its scene types, tutorial text,
 * and build, configure and solve functions.
 */
#include "minigames/puzzles/jigsaw_puzzle/descriptor.h"

#include "minigames/puzzles/jigsaw_puzzle/jigsaw_puzzle_game.h"

namespace Rovanter::Jigsaw {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "JigsawPuzzle";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Jigsaw
