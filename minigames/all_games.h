// Every game of the build. The list is generated from the game folders (cmake/games.cmake);
// link the `games` library to use it.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter {

const GameRegistry& AllGames();

}  // namespace Rovanter
