// The photo booth as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Photobooth {

GameDescriptor Descriptor();

}  // namespace Rovanter::Photobooth
