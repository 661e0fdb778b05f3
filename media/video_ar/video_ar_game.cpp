#include "media/video_ar/video_ar_game.h"

#include "engine/core/game_object.h"
#include "content/video_player_object.h"
#include "engine/core/log.h"

namespace Orvik::MiniGames {

void VideoAR::InitializeVideoAR(const Rovanter::Scene& scene, const Rovanter::Asset& video) {
    m_scene = scene;
    // The scene's clip is the asset's cached file; a clip that cannot play is skipped by the
    // player, which then ends at once and shows the way on.
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (player == nullptr) return;
    player->Stop();
    // The file start-up bound to the asset, else its cached path.
    player->url = video.asset.video && !video.asset.video->url.empty() ? video.asset.video->url : video.localPath.value_or("");
    // The picture may be in sight already (a preview finds it on the first frame): the clip
    // starts now, and the way on waits for its end again.
    if (Engine::WarpedImage* s = screen.Get(); s && s->GetGameObject().ActiveInHierarchy()) {
        if (Engine::GameObject* button = buttonContinue.Get()) button->SetActive(false);
        TargetFound();
    }
}

void VideoAR::OnStart() {
    if (Engine::VideoPlayer* player = videoPlayer.Get())
        ended_ = player->loopPointReached.AddListener([this](Engine::VideoPlayer& vp) { EndReached(vp); });
}

void VideoAR::OnDestroy() {
    if (Engine::VideoPlayer* player = videoPlayer.Get()) player->loopPointReached.RemoveListener(ended_);
    MiniGame::OnDestroy();
}

void VideoAR::EndReached(Engine::VideoPlayer&) {
    Engine::Log::Info("Video ended");
    if (Engine::GameObject* button = buttonContinue.Get()) button->SetActive(true);
}

void VideoAR::TargetFound() {
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (player == nullptr) return;
    if (player->url.empty()) {
        if (Engine::GameObject* button = buttonContinue.Get(); button && !button->ActiveSelf()) {
            Engine::Log::Info("[VideoAR] the scene has no clip to play");
            button->SetActive(true);
        }
        return;
    }
    player->Play();
}

void VideoAR::OnLateUpdate() {
    // The player may change its texture once it knows the clip's size.
    if (Engine::WarpedImage* s = screen.Get(); s && videoPlayer) s->texture = videoPlayer->texture();
}

}  // namespace Orvik::MiniGames
