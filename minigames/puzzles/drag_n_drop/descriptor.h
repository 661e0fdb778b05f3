// The drag-and-drop puzzle as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::DragNDrop {

GameDescriptor Descriptor();

}  // namespace Rovanter::DragNDrop
