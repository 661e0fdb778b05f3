// The memory game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Memory {

GameDescriptor Descriptor();

}  // namespace Rovanter::Memory
