// The image navigation as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::ImageNavigation {

GameDescriptor Descriptor();

}  // namespace Rovanter::ImageNavigation
