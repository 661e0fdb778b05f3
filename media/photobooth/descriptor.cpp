#include "media/photobooth/descriptor.h"

#include "media/photobooth/photobooth_game.h"

namespace Rovanter::Photobooth {

// No configuration step: the booth plays as authored (the dispatcher knows its types).
GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Photobooth";
    d.sceneTypes = {std::string(kSceneType), std::string(kLandscapeSceneType)};
    d.build = BuildScene;
    d.solve = Solve;
    d.tutorialText = Orvik::Photomaton::kTutorialText;
    d.tutorialTextKey = Orvik::Photomaton::kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Photobooth
