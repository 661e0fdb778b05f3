// The seven-mistakes game as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::SevenMistakes {

GameDescriptor Descriptor();

}  // namespace Rovanter::SevenMistakes
