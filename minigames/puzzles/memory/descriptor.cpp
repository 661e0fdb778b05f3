/*
 * Fills in the record that gives the registry the memory game's scene type, its build, configure
 * and solve functions, and its tutorial.
 */
#include "minigames/puzzles/memory/descriptor.h"

#include "minigames/puzzles/memory/memory_game.h"

namespace Rovanter::Memory {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Memory";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Memory
