// The blow game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Blow {

GameDescriptor Descriptor();

}  // namespace Rovanter::Blow
