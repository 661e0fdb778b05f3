// The dialog scenes as the registry knows them: the dialog itself, and the AR dialog, which
// needs the camera's image tracking and is shown by the same scene.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Dialog {

GameDescriptor Descriptor();
GameDescriptor ArDescriptor();

}  // namespace Rovanter::Dialog
