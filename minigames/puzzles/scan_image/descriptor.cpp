/*
 * Gathers the scan-image game's names, functions and tutorial strings into one descriptor, with
 * the portrait and landscape scene types sharing the same build, configure and solve functions.
 */
#include "minigames/puzzles/scan_image/descriptor.h"

#include "minigames/puzzles/scan_image/scan_image_game.h"

namespace Rovanter::Scan {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "ScanImage";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Scan
