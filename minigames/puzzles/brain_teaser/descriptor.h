// The brain teaser as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::BrainTeaser {

GameDescriptor Descriptor();

}  // namespace Rovanter::BrainTeaser
