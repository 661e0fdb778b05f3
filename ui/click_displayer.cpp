/*
 * Places a copy of the template under this object, either at a given screen position or at the
 * first touch. Both forms return null when there is nothing to place.
 */
#include "ui/click_displayer.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::Utility {
using namespace Engine;

GameObject* ClickDisplayer::DisplayClick() {
    const Input& input = GetWorld().input;
    if (input.TouchCount() == 0) return nullptr;
    return DisplayClick(input.GetTouch(0).position);
}

GameObject* ClickDisplayer::DisplayClick(Vector2 screenPosition) {
    const GameObject* source = feedback.Get();
    if (source == nullptr) return nullptr;
    GameObject& copy = GetWorld().Instantiate(*source, &GetGameObject());
    copy.SetActive(true);
    // A copy without a RectTransform is still returned, just not moved.
    if (auto* rt = copy.GetComponent<RectTransform>()) rt->SetPosition(screenPosition);
    return &copy;
}

void MouseFeedback::DestroyFeedback() { GetWorld().Destroy(&GetGameObject()); }

}  // namespace Orvik::Utility
