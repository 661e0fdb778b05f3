// A scene's "Video" asset played through the engine's video player: the start-up bound the
// asset to its cached file (VideoPlayerObject); this hands that file to a VideoPlayer. A video
// asset without a file (not downloaded, refused) is logged with the scene and key, and the
// player then ends at once, so whatever waits for the video's end goes on.
#pragma once

#include <string_view>

#include "content/asset.h"
#include "engine/media/video_player.h"

namespace Rovanter {

// False when the asset holds no playable file. `scene` names the scene in the log.
bool PlayVideoAsset(Engine::VideoPlayer& player, const Asset& asset, std::string_view scene);

}  // namespace Rovanter
