/*
 * Fills in the registry's entry for the seven-mistakes game: one builder, configurator and solver
 * serve both the plain and the landscape scene type.
 */
#include "minigames/puzzles/seven_mistakes/descriptor.h"

#include "minigames/puzzles/seven_mistakes/seven_mistakes_game.h"

namespace Rovanter::SevenMistakes {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "SevenMistakes";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::SevenMistakes
