// The image reconstruction game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::ImageReconstruction {

GameDescriptor Descriptor();

}  // namespace Rovanter::ImageReconstruction
