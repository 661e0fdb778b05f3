/*
 * Gathers the combine game's scene type, builder, configuration step, solver and tutorial text
 * into the one GameDescriptor the registry takes.
 */
#include "minigames/puzzles/combine/descriptor.h"

#include "minigames/puzzles/combine/combine_game.h"

namespace Rovanter::Combine {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "CombineGame";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = UpdateCombineGame;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Combine
