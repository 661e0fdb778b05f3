/*
 * Reduces a finished drag to one of four directions and fires the matching event.
 */
#include "ui/swipe_handler.h"

#include <cmath>

namespace Rovanter {
using namespace Engine;

SwipeHandler::DraggedDirection SwipeHandler::GetDragDirection(Vector3 dragVector) {
    // The strict comparison sends ties to the vertical test: (3, -2) is Right, (3, 3) is Up, and a
    // zero vector ends as Down.
    if (std::abs(dragVector.x) > std::abs(dragVector.y)) return dragVector.x > 0 ? DraggedDirection::Right : DraggedDirection::Left;
    return dragVector.y > 0 ? DraggedDirection::Up : DraggedDirection::Down;
}

void SwipeHandler::OnEndDrag(PointerEventData& e) {
    const Vector2 drag = (e.position - e.pressPosition).Normalized();
    switch (GetDragDirection({drag.x, drag.y, 0})) {
    case DraggedDirection::Up: onSwipeUp.Invoke(); break;
    case DraggedDirection::Down: onSwipeDown.Invoke(); break;
    case DraggedDirection::Right: onSwipeRight.Invoke(); break;
    case DraggedDirection::Left: onSwipeLeft.Invoke(); break;
    }
}

}  // namespace Rovanter
