/*
 * Fills one registry entry for both the lock and the selection scene, so they share build,
 * configure and solve; the tutorial joins both texts under the lock's key.
 */
#include "minigames/puzzles/lock_pick/descriptor.h"

#include "minigames/puzzles/lock_pick/lock_pick_game.h"

namespace Rovanter::LockPick {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "LockPick";
    d.sceneTypes = {std::string(kLockPickType), std::string(kSelectionType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = std::string(kLockTutorial) + " " + std::string(kSelectionTutorial);
    d.tutorialTextKey = kLockTutorialKey;
    return d;
}

}  // namespace Rovanter::LockPick
