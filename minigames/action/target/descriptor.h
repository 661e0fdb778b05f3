// The target game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::TargetDuel {

GameDescriptor Descriptor();

}  // namespace Rovanter::TargetDuel
