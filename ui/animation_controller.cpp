#include "ui/animation_controller.h"

#include "engine/core/log.h"

namespace Rovanter {
using namespace Engine;

void AnimationController::ResetDefaultState() {
    for (const auto& clip : DefaultAnimations)
        if (clip) PlayAnim(*clip);
}

void AnimationController::PlayAnim(const AnimationClip& clip) {
    if (Engine::Animator* animator = Animator.Get()) animator->Play(clip.name);
}

void AnimationController::PlayAnimAndWait(const AnimationClip& clip) {
    // The routine keeps its own copy: the caller's clip may be a temporary.
    StartRoutine(PlayAndWait(std::make_shared<const AnimationClip>(clip)));
}

Routine AnimationController::PlayAndWait(std::shared_ptr<const AnimationClip> clip) {
    PlayAnim(*clip);
    co_await WaitSeconds{clip->Length()};
    Log::Info("fini");
}

}  // namespace Rovanter
