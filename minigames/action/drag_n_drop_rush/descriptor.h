// The drag-and-drop rush as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::DragnDropRush {

GameDescriptor Descriptor();

}  // namespace Rovanter::DragnDropRush
