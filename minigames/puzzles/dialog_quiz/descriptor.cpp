/*
 * Fills a descriptor with the dialog quiz's name, scene type, tutorial text and its build,
 * configure and solve functions.
 */
#include "minigames/puzzles/dialog_quiz/descriptor.h"

#include "minigames/puzzles/dialog_quiz/dialog_quiz_game.h"

namespace Rovanter::DialogQuiz {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "DialogQuiz";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::DialogQuiz
