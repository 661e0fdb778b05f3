// Whack-a-mole as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::WhackAMole {

GameDescriptor Descriptor();

}  // namespace Rovanter::WhackAMole
