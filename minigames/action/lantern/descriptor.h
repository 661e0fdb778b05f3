// The lantern game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Lantern {

GameDescriptor Descriptor();

}  // namespace Rovanter::Lantern
