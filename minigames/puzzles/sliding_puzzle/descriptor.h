// The sliding puzzle as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Sliding {

GameDescriptor Descriptor();

}  // namespace Rovanter::Sliding
