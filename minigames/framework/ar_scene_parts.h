// Small parts an authored AR scene binds: the button that opens the target-video scene, the
// scene-level controller whose end of interaction the scene binds to its reward, and the
// target handler the target-video scene uses as it is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "minigames/framework/my_image_tracker.h"

class LoadAR : public Engine::Cloneable<LoadAR> {
  public:
    static constexpr const char* kSceneName = "CustomTargetVideo";
    void LoadARScene();
};

// The plain counterpart of Orvik::MiniGames::ARController for scenes without a game.
class ARController : public Engine::Cloneable<ARController> {
  public:
    Engine::EventList<> OnSceneFinished;
    void OnInteractionFinished();
};

class CustomTrackableEventHandler
    : public Engine::Cloneable<CustomTrackableEventHandler, Orvik::AR::MyImageTracker> {};
