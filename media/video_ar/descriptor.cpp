/*
 * Fills in the registry's record of the video scene, tying its type key, AR-only flag and tutorial
 * text to the functions that build, configure and solve it.
 */
#include "media/video_ar/descriptor.h"

#include "media/video_ar/video_ar_game.h"

namespace Rovanter::VideoAr {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "VideoAR";
    d.sceneTypes = {std::string(kSceneType)};
    d.arOnly = true;
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::VideoAr
