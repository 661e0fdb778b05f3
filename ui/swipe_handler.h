// Reports the direction of a finished drag: the dominant axis of the drag from the press
// position wins, and an exact diagonal counts as vertical. Nothing happens while dragging.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace Rovanter {

class SwipeHandler : public Engine::Cloneable<SwipeHandler>,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    enum class DraggedDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

    Engine::EventList<> onSwipeLeft;
    Engine::EventList<> onSwipeRight;
    Engine::EventList<> onSwipeDown;
    Engine::EventList<> onSwipeUp;

    static DraggedDirection GetDragDirection(Engine::Vector3 dragVector);

    void OnBeginDrag(Engine::PointerEventData&) override {}
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData& e) override;
};

}  // namespace Rovanter
