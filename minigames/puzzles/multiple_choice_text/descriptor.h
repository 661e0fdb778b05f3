// The multiple-choice text as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::MultipleChoice {

GameDescriptor Descriptor();

}  // namespace Rovanter::MultipleChoice
