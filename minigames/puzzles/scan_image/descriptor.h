// The scan-image game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Scan {

GameDescriptor Descriptor();

}  // namespace Rovanter::Scan
