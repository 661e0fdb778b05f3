// A card of a pile that the player drags: it comes on top of its siblings while dragged, follows
// the pointer, and can be put back where and in the order it started.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {

class StackableContent : public Engine::Cloneable<StackableContent>,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler {
public:
    void BeginDrag();
    void Drag(Engine::Vector2 pointerScreenPosition);
    void ResetPositionAndOrder();

    void OnBeginDrag(Engine::PointerEventData&) override { BeginDrag(); }
    void OnDrag(Engine::PointerEventData& e) override { Drag(e.position); }

protected:
    void OnStart() override;

private:
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Vector2 initialPosition;
    int initialSiblingIndex = 0;
};

}  // namespace Rovanter
