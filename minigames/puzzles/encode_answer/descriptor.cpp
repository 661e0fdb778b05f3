/*
 * Fills the registry entry through which question and code scenes share one game, with the same
 * functions to build, configure and solve it.
 */
#include "minigames/puzzles/encode_answer/descriptor.h"

#include "minigames/puzzles/encode_answer/answer_game.h"

namespace Rovanter::EncodeAnswer {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "EncodeAnswer";
    d.sceneTypes = {std::string(kQuestionType), std::string(kCodeType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::EncodeAnswer
