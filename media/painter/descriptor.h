// The painter as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Painter {

GameDescriptor Descriptor();

}  // namespace Rovanter::Painter
