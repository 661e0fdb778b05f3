#include "minigames/puzzles/labyrinth/descriptor.h"

#include "minigames/puzzles/labyrinth/labyrinth_game.h"

namespace Rovanter::Labyrinth {

// The labyrinth is authored in its scene: its type configures nothing from the scene record.
GameDescriptor Descriptor() {
    GameDescriptor d;
    d.name = "Labyrinth";
    d.sceneTypes = {std::string(kSceneType)};
    d.build = BuildScene;
    d.solve = Solve;
    d.tutorialText = kTutorialText;
    d.tutorialTextKey = kTutorialTextKey;
    return d;
}

}  // namespace Rovanter::Labyrinth
