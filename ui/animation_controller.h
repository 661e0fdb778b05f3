// Plays named animation states on the object's own Animator: the default clips whenever the
// component is enabled or disabled (in order, so the last one wins), one clip on demand, or one
// clip followed by a wait of its length. An animation event at the end of a clip calls
// LastAnimationEnded to pass the news on.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Rovanter {

class AnimationController : public Engine::Cloneable<AnimationController> {
public:
    std::vector<std::shared_ptr<const Engine::AnimationClip>> DefaultAnimations;
    Engine::EventList<> OnAnimationEnded;

    void PlayAnim(const Engine::AnimationClip& clip);
    void PlayAnimAndWait(const Engine::AnimationClip& clip);
    void LastAnimationEnded() { OnAnimationEnded.Invoke(); }
    void ResetDefaultState();

protected:
    void OnCreate() override { Animator = GetComponent<Engine::Animator>(); }
    void OnEnable() override { ResetDefaultState(); }
    void OnDisable() override { ResetDefaultState(); }

private:
    Engine::Routine PlayAndWait(std::shared_ptr<const Engine::AnimationClip> clip);
    Engine::Ref<Engine::Animator> Animator;
};

}  // namespace Rovanter
