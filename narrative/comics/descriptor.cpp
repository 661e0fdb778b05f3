/*
 * Fills in the registry's entry for the comic: its scene type, its tutorial text and the functions
 * that build, configure and solve it.
 */
#include "narrative/comics/descriptor.h"

#include "narrative/comics/comic_controller.h"

namespace Rovanter::Comics {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "ComicController";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Comics
