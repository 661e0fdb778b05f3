// What an AR scene does when the video on its target reaches its end: raise an event the scene
// binds (CustomArTargetVideoController), count it as a won game and show the reward popup
// (EndVideoTrigger), or leave the scenario for its first scene (Orvik::Utility::VideoController).
// The first two listen to the player's end event from their first frame on; the last one
// watches the player's playing flag, so a video that never plays never sends the player back.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/media/video_player.h"
#include "minigames/framework/loot_displayer.h"
#include "progress/scene_history.h"

class CustomArTargetVideoController : public Engine::Cloneable<CustomArTargetVideoController> {
  public:
    Engine::Ref<Engine::VideoPlayer> VideoPlayer;
    Engine::EventList<> OnVideoEnded;

    void VideoEnded(Engine::VideoPlayer& vp);

  protected:
    void OnStart() override;
    void OnDestroy() override;

  private:
    Engine::ListenerId ended_ = 0;
};

class EndVideoTrigger : public Engine::Cloneable<EndVideoTrigger> {
  public:
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    Engine::Ref<Orvik::Popups::LootDisplayer> lootPopup;

    void EndReached(Engine::VideoPlayer& vp);

  protected:
    void OnStart() override;
    void OnDestroy() override;

  private:
    Engine::ListenerId ended_ = 0;
};

namespace Orvik::Utility {

class VideoController : public Engine::Cloneable<VideoController> {
  public:
    std::shared_ptr<Rovanter::SceneHistory> SceneHistory;
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    bool hasPlayed = false;

  protected:
    void OnUpdate() override;
};

}  // namespace Orvik::Utility
