// The falling game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Falling {

GameDescriptor Descriptor();

}  // namespace Rovanter::Falling
