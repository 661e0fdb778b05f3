/*
 * Bundles the multiple-choice game's build, configure and solve functions with its scene type and
 * tutorial text into the one record the registry works with.
 */
#include "minigames/puzzles/multiple_choice_text/descriptor.h"

#include "minigames/puzzles/multiple_choice_text/multiple_choice_text_game.h"

namespace Rovanter::MultipleChoice {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "MultipleChoiceText";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::MultipleChoice
