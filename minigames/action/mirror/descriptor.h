// The mirror game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Mirror {

GameDescriptor Descriptor();

}  // namespace Rovanter::Mirror
