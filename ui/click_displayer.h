// Touch feedback: ClickDisplayer drops a copy of its feedback template where the pointer is, and
// the copy's MouseFeedback removes it when its animation calls DestroyFeedback at the end.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Orvik::Utility {

class ClickDisplayer : public Engine::Cloneable<ClickDisplayer> {
public:
    // The template of a feedback picture (a standalone object, or a live one kept inactive).
    void SetFeedback(Engine::GameObject* templateObject) { feedback = templateObject; }
    // A copy at the first touch's screen position (nothing without a touch).
    Engine::GameObject* DisplayClick();
    Engine::GameObject* DisplayClick(Engine::Vector2 screenPosition);

private:
    Engine::Ref<Engine::GameObject> feedback;
};

class MouseFeedback : public Engine::Cloneable<MouseFeedback> {
public:
    void DestroyFeedback();
};

}  // namespace Orvik::Utility
