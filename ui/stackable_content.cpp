/*
 * Moves a dragged card to the pointer and to the last sibling place, and can restore the position
 * and sibling index that OnStart recorded.
 */
#include "ui/stackable_content.h"

#include "engine/core/game_object.h"

namespace Rovanter {
using namespace Engine;

void StackableContent::OnStart() {
    rectTransform = GetComponent<RectTransform>();
    if (rectTransform) initialPosition = rectTransform->anchoredPosition;
    initialSiblingIndex = GetGameObject().SiblingIndex();
}

void StackableContent::BeginDrag() { GetGameObject().SetAsLastSibling(); }

void StackableContent::Drag(Vector2 pointerScreenPosition) {
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->SetPosition(pointerScreenPosition);
}

void StackableContent::ResetPositionAndOrder() {
    // This reference is set only in OnStart, so an earlier reset returns before applying values
    // not yet recorded.
    RectTransform* rt = rectTransform.Get();
    if (rt == nullptr) return;
    rt->anchoredPosition = initialPosition;
    GetGameObject().SetSiblingIndex(initialSiblingIndex);
}

}  // namespace Rovanter
