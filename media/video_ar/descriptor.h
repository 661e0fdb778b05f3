// The video on a target as the registry knows it: an AR scene, played only where a camera is.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::VideoAr {

GameDescriptor Descriptor();

}  // namespace Rovanter::VideoAr
