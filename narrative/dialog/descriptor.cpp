/*
 * Fills in the registry's record for the dialog: its scene type, its tutorial text and the
 * functions that build, configure and solve it.
 */
#include "narrative/dialog/descriptor.h"

#include "narrative/dialog/dialog_game.h"

namespace Rovanter::Dialog {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Dialog";
    d.sceneTypes = {std::string(kSceneType)};
    d.winPopup = false;
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Dialog
