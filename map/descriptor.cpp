/*
 * Describes the map game as one entry whose build, configure and solve functions serve both the
 * localized and the not localized scene type.
 */
#include "map/descriptor.h"

#include "map/map_controller.h"

namespace Rovanter::Map {

GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Map";
    d.sceneTypes = {std::string(kLocalizedMapType), std::string(kNotLocalizedMapType)};
    d.build = BuildScene;
    d.configure = Configure;
    d.solve = Solve;
    d.sceneTemplate = false;
    d.tutorialText = "Touchez une étape sur la carte pour la commencer.";
    d.tutorialTextKey = "text-tutorial-map";
    return d;
}

}  // namespace Rovanter::Map
