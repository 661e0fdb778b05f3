// The piano and the music game as the registry knows them.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Piano {

GameDescriptor Descriptor();

}  // namespace Rovanter::Piano
