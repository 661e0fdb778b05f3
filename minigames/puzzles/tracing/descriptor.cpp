/*
 * Fills in the registry's entry for the tracing game: its names and tutorial text, and the
 * functions that build, configure and solve it.
 */
#include "minigames/puzzles/tracing/descriptor.h"

#include "minigames/puzzles/tracing/tracing_game.h"

namespace Rovanter::Tracing {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "TracingGame";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = UpdateTracingGame;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Tracing
