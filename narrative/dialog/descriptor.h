// The dialog scenes as the registry knows them: the dialog itself, and the AR dialog, which
// needs the camera's image tracking and shows the same content over the camera.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Dialog {

GameDescriptor Descriptor();
GameDescriptor ArDescriptor();

}  // namespace Rovanter::Dialog
