// The connect game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Connect {

GameDescriptor Descriptor();

}  // namespace Rovanter::Connect
