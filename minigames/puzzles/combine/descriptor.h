// The combine game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Combine {

GameDescriptor Descriptor();

}  // namespace Rovanter::Combine
