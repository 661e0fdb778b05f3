// Drives a skeletal animation with a sound at one of its events: start, pause (the skeleton and
// the sound stop where they are), resume, and a notification when the animation completes.
// Starting after completion plays the animation again from its beginning.
#pragma once

#include <string>

#include "engine/animation/skeleton.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Rovanter {

class LizardAnimationController : public Engine::Cloneable<LizardAnimationController> {
public:
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;
    std::string eventName;
    Engine::SkeletonDataPtr SkeletonDataAsset;
    std::string AnimationName;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::AudioClipPtr audioClip;
    Engine::EventList<> OnAnimationEnded;

    LizardAnimationController() = default;
    // A copy subscribes on its own first frame.
    LizardAnimationController(const LizardAnimationController& other);

    void StartAnimation();
    void PauseAnimation();
    void PlayAnimation();
    void PlayAudio();

    bool IsPlaying() const { return isPlaying; }
    int AudioPlays() const { return audioPlays_; }  // times PlayAudio ran, for inspection

protected:
    void OnStart() override { Subscribe(); }
    void OnDestroy() override;

private:
    void Subscribe();

    const Engine::SkeletonEventData* eventData = nullptr;
    Engine::SkeletonAnimationState* skeletonAnimationState = nullptr;
    bool isPlaying = false;
    bool subscribed_ = false;
    Engine::ListenerId eventListener_ = 0, completeListener_ = 0;
    int audioPlays_ = 0;
};

}  // namespace Rovanter
