/*
 * Fills in the scan game's registry entry: its one AR-only scene type, the functions that build,
 * configure and solve it, and its tutorial.
 */
#include "media/scan_ar/descriptor.h"

#include "media/scan_ar/scan_ar.h"

namespace Rovanter::ScanAr {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "ScanAR";
    d.sceneTypes = {std::string(kSceneType)};
    d.arOnly = true;
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::ScanAr
