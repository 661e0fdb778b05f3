// The tracing game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Tracing {

GameDescriptor Descriptor();

}  // namespace Rovanter::Tracing
