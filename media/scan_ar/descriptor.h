// The scan scene as the registry knows it: an AR scene, played only where a camera is.
#pragma once

#include "minigames/framework/game_registry.h"

namespace Rovanter::ScanAr {

GameDescriptor Descriptor();

}  // namespace Rovanter::ScanAr
