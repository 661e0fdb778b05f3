// The encode answer game (question and code variants) as the registry knows it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::EncodeAnswer {

GameDescriptor Descriptor();

}  // namespace Rovanter::EncodeAnswer
