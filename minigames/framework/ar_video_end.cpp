#include "minigames/framework/ar_video_end.h"

#include "engine/core/log.h"

namespace {

// Listens for the player's end from the first frame on. A player that was skipped before that
// frame (a file that cannot be played, started on awake) raised its end to nobody: it is taken
// now, or the scene would wait for an end that never comes.
template <class Handler>
Engine::ListenerId ListenForEnd(Engine::VideoPlayer* player, Handler handler) {
    if (!player) return 0;
    Engine::ListenerId id =
        player->loopPointReached.AddListener([handler](Engine::VideoPlayer& vp) { handler(vp); });
    if (player->hasFailed()) handler(*player);
    return id;
}

}  // namespace

void CustomArTargetVideoController::OnStart() {
    ended_ = ListenForEnd(VideoPlayer.Get(), [this](Engine::VideoPlayer& vp) { VideoEnded(vp); });
}

void CustomArTargetVideoController::OnDestroy() {
    if (VideoPlayer && ended_) VideoPlayer->loopPointReached.RemoveListener(ended_);
    ended_ = 0;
}

void CustomArTargetVideoController::VideoEnded(Engine::VideoPlayer&) {
    if (OnVideoEnded.HasListeners()) OnVideoEnded.Invoke();
}

void EndVideoTrigger::OnStart() {
    ended_ = ListenForEnd(videoPlayer.Get(), [this](Engine::VideoPlayer& vp) { EndReached(vp); });
}

void EndVideoTrigger::OnDestroy() {
    if (videoPlayer && ended_) videoPlayer->loopPointReached.RemoveListener(ended_);
    ended_ = 0;
}

void EndVideoTrigger::EndReached(Engine::VideoPlayer&) {
    if (!lootPopup) {
        Engine::Log::Warning("[EndVideoTrigger] no reward popup to show at the end of the video");
        return;
    }
    lootPopup->GameEnded(true);
}

namespace Orvik::Utility {

void VideoController::OnUpdate() {
    if (!videoPlayer) return;
    if (videoPlayer->isPlaying()) {
        hasPlayed = true;
        return;
    }
    if (!hasPlayed) return;
    // Once: a scene that is slow to go must not be asked to go again on every frame.
    hasPlayed = false;
    if (SceneHistory)
        SceneHistory->GoToFirstScene();
    else
        Engine::Log::Warning("[VideoController] no scene history to go back to the first scene with");
}

}  // namespace Orvik::Utility
