// The comic strip as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Comics {

GameDescriptor Descriptor();

}  // namespace Rovanter::Comics
