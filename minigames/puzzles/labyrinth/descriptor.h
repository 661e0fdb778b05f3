// The labyrinth as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Labyrinth {

GameDescriptor Descriptor();

}  // namespace Rovanter::Labyrinth
