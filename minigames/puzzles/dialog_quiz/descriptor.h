// The dialog quiz as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::DialogQuiz {

GameDescriptor Descriptor();

}  // namespace Rovanter::DialogQuiz
