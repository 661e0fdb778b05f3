// What a video asset decodes to at start-up: the player object a video scene plays from its
// cached file. Scenes build the actual playback from it.
#pragma once

#include <string>

namespace Rovanter {

struct VideoPlayerObject {
    std::string url;  // the cached file
};

}  // namespace Rovanter
