/*
 * Fills the record through which the registry reaches this game: its two scene types, its tutorial
 * text, and the functions that build, configure and solve it.
 */
#include "minigames/puzzles/image_reconstruction/descriptor.h"

#include "minigames/puzzles/image_reconstruction/image_reconstruction_game.h"

namespace Rovanter::ImageReconstruction {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "ImageReconstructionGame";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeType)};
    d.build = BuildScene;
    d.configure = UpdateImageReconstructionGame;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::ImageReconstruction
