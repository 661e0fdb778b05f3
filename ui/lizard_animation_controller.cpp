/*
 * Ties one skeleton's event and completion signals to an audio source and to OnAnimationEnded.
 * Subscribe runs from OnStart, StartAnimation or PlayAnimation, whichever comes first, and fills
 * the state pointer the other methods test before using the skeleton. StartAnimation and
 * PauseAnimation work through that state's timeScale; isPlaying stays true during a pause, which
 * is how a resume is told from a fresh start.
 */
#include "ui/lizard_animation_controller.h"

#include "engine/core/log.h"

namespace Rovanter {
using namespace Engine;

// Listener ids, the state pointer and isPlaying keep their defaults, so the copy neither removes
// the source's listeners nor counts as playing.
LizardAnimationController::LizardAnimationController(const LizardAnimationController& other)
    : Cloneable(other),
      skeletonAnimation(other.skeletonAnimation),
      eventName(other.eventName),
      SkeletonDataAsset(other.SkeletonDataAsset),
      AnimationName(other.AnimationName),
      audioSource(other.audioSource),
      audioClip(other.audioClip),
      OnAnimationEnded(other.OnAnimationEnded) {}

void LizardAnimationController::Subscribe() {
    // StartAnimation may come before the first frame (from another component's OnStart).
    if (subscribed_) return;
    SkeletonAnimation* skeleton = skeletonAnimation.Get();
    if (skeleton == nullptr) {
        Log::Warning("[LizardAnimationController] no skeleton animation set");
        return;
    }
    subscribed_ = true;
    if (skeleton->skeletonData) eventData = skeleton->skeletonData->FindEvent(eventName);
    skeletonAnimationState = &skeleton->AnimationState();
    eventListener_ = skeletonAnimationState->Event.AddListener([this](const SkeletonEventData& e) {
        // Matched by address with the event found by name; while eventData is null no event plays
        // the sound.
        if (&e == eventData) PlayAudio();
    });
    completeListener_ = skeletonAnimationState->Complete.AddListener([this](const SkeletonAnimationData&) {
        // Cleared before the notification, so a listener that calls StartAnimation gets a fresh
        // start, not the resume branch.
        isPlaying = false;
        OnAnimationEnded.Invoke();
    });
}

void LizardAnimationController::OnDestroy() {
    // The state pointer was taken from the skeleton, so it is used only while that reference still
    // holds.
    if (!subscribed_ || !skeletonAnimation) return;
    skeletonAnimationState->Event.RemoveListener(eventListener_);
    skeletonAnimationState->Complete.RemoveListener(completeListener_);
}

void LizardAnimationController::StartAnimation() {
    Subscribe();
    if (skeletonAnimationState == nullptr) return;
    skeletonAnimationState->timeScale = 1;
    if (isPlaying) {
        if (AudioSource* source = audioSource.Get()) source->UnPause();
        return;
    }
    isPlaying = true;
    PlayAnimation();
}

void LizardAnimationController::PlayAnimation() {
    Subscribe();
    if (skeletonAnimationState != nullptr) skeletonAnimationState->SetAnimation(0, AnimationName, false);
}

void LizardAnimationController::PauseAnimation() {
    if (!isPlaying || skeletonAnimationState == nullptr) return;
    skeletonAnimationState->timeScale = 0;
    if (AudioSource* source = audioSource.Get()) source->Pause();
}

void LizardAnimationController::PlayAudio() {
    ++audioPlays_;
    if (AudioSource* source = audioSource.Get()) {
        source->clip = audioClip;
        source->Play();
    }
}

}  // namespace Rovanter
