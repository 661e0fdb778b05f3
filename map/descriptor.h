// The stage map scenes as the registry knows them.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Map {

GameDescriptor Descriptor();

}  // namespace Rovanter::Map
