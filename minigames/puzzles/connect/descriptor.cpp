/*
 * Fills a descriptor with the connect game's name, scene type, tutorial text and its build,
 * configure and solve functions.
 */
#include "minigames/puzzles/connect/descriptor.h"

#include "minigames/puzzles/connect/connect_game.h"

namespace Rovanter::Connect {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "ConnectGame";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = UpdateConnectGame;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Connect
