/*
 * Gathers the slide show's scene type, its build, configure and solve functions and its tutorial
 * text into one descriptor, returned by value.
 */
#include "minigames/puzzles/image_navigation/descriptor.h"

#include "minigames/puzzles/image_navigation/image_navigation_game.h"

namespace Rovanter::ImageNavigation {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "ImageNavigation";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::ImageNavigation
