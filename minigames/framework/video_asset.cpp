/*
 * Hands a video asset's file to the player, or an empty address when there is none, and starts it
 * either way so that its end is still raised.
 */
#include "minigames/framework/video_asset.h"

#include "content/video_player_object.h"
#include "engine/core/log.h"

namespace Rovanter {

bool PlayVideoAsset(Engine::VideoPlayer& player, const Asset& asset, std::string_view scene) {
    const VideoPlayerObject* video = asset.asset.video.get();
    if (asset.kind != AssetKind::Video || video == nullptr || video->url.empty()) {
        Engine::Log::Warning("[VideoPlayer] scene \"" + std::string(scene) + "\", key \"" + asset.key.value_or("") + "\": no video file to play; skipped");
        player.url.clear();
        player.Play();  // ends at once (logged by the player), raising its end
        return false;
    }
    player.url = video->url;
    player.Play();
    // False as well when the player is not prepared once Play returns.
    return player.isPrepared();
}

}  // namespace Rovanter
