// The slingshot game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Slingshot {

GameDescriptor Descriptor();

}  // namespace Rovanter::Slingshot
