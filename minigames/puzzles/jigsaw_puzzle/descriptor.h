// The jigsaw puzzle as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::Jigsaw {

GameDescriptor Descriptor();

}  // namespace Rovanter::Jigsaw
