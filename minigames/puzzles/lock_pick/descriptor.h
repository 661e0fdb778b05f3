// The lock pick and selection games as the registry knows them.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::LockPick {

GameDescriptor Descriptor();

}  // namespace Rovanter::LockPick
