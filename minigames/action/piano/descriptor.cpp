/*
 * Fills in one registry entry for three scene types, which share a builder, solver and tutorial;
 * Configure then tells them apart by type.
 */
#include "minigames/action/piano/descriptor.h"

#include "minigames/action/piano/piano_game.h"

namespace Rovanter::Piano {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Piano";
    d.sceneTypes = {std::string(kPianoType), std::string(kMusicType), std::string(kMusicLandscapeType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Piano
