// The drag-and-rotate game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::DragNRotate {

GameDescriptor Descriptor();

}  // namespace Rovanter::DragNRotate
