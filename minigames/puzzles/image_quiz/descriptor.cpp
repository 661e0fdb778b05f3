/*
 * Gathers the image quiz's functions and tutorial text into one descriptor; two scene types, one
 * of them landscape, share the same builder and solver.
 */
#include "minigames/puzzles/image_quiz/descriptor.h"

#include "minigames/puzzles/image_quiz/image_quiz_game.h"

namespace Rovanter::ImageQuiz {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "ImageQuiz";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::ImageQuiz
