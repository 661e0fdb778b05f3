// The image quiz as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::ImageQuiz {

GameDescriptor Descriptor();

}  // namespace Rovanter::ImageQuiz
