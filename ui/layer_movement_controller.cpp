/*
 * Runs one touch gesture on a layer from press to release as a routine. OnPointerDown starts
 * Follow unless one is already running, and movementIsProcessing guards that until finish clears
 * it. While no drag has begun, Follow applies zoom or rotation for two fingers; once the first
 * finger moves alone, it enters an inner loop that drags the layer until that finger lifts.
 */
#include "ui/layer_movement_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "ui/detect_touch_movement.h"

namespace Orvik::Utility {
using namespace Engine;

// Climbs to the top of the hierarchy and keeps the last RectTransform found, so the outermost one
// wins. It can be the object's own, or null if there is none.
RectTransform* RootRect(GameObject& object) {
    RectTransform* root = nullptr;
    for (GameObject* o = &object; o != nullptr; o = o->Parent())
        if (auto* r = o->GetComponent<RectTransform>()) root = r;
    return root;
}

void LayerMovementController::OnStart() {
    rt = GetComponent<RectTransform>();
    canvasTransform = RootRect(GetGameObject());
}

void LayerMovementController::OnPointerDown(PointerEventData&) {
    if (movementIsProcessing) return;
    if (!rt) OnStart();  // pressed in the frame it appeared
    Log::Info("[LayerMovementController] detection started");
    movementIsProcessing = true;
    StartRoutine(Follow());
}

// Needs a live rt, which Follow checks before calling. Each axis is clamped separately, and z is
// left as it is.
void LayerMovementController::Zoom(float pinchDelta) {
    RectTransform* r = rt.Get();
    r->localScale.x = Mathf::Clamp(r->localScale.x + pinchDelta * kZoomPerPixel, kMinScale, kMaxScale);
    r->localScale.y = Mathf::Clamp(r->localScale.y + pinchDelta * kZoomPerPixel, kMinScale, kMaxScale);
}

Routine LayerMovementController::Follow() {
    const Input& input = GetWorld().input;
    auto finish = [this] {
        movementIsProcessing = false;
        Log::Info("[LayerMovementController] detection ended");
    };
    if (input.TouchCount() == 0 || !rt) {
        finish();
        co_return;
    }
    pos = {0, 0};
    initialTouchId = input.GetTouch(0).fingerId;
    // Remembers where the layer was grabbed so that it does not jump to the finger. On an
    // unscaled, unturned layer grabbed 30 units right of its origin, a finger at 200 puts the
    // layer at 170.
    offset = rt->WorldToLocal(input.GetTouch(0).position);
    while (true) {
        // The layer can disappear while the routine waits for the next frame, so rt is tested
        // again on each pass.
        if (LiveTouchCount(input) == 0 || !rt) {
            finish();
            co_return;
        }
        if (input.TouchCount() >= 2) {
            DetectTouchMovement::Calculate(input);
            // A frame either zooms or turns, with zoom tried first. With more than two fingers the
            // measurements are zero and neither happens.
            if (std::abs(DetectTouchMovement::pinchDistanceDelta) > static_cast<float>(tolerance) && canZoom)
                Zoom(DetectTouchMovement::pinchDistanceDelta);
            else if (std::abs(DetectTouchMovement::turnAngleDelta) > static_cast<float>(tolerance) / 10.0f && canRotate)
                rt->localRotationZ += DetectTouchMovement::turnAngleDelta;
            co_await NextFrame{};
            continue;
        }
        // The finger is looked up by its id, because its index can change when other fingers come
        // or go.
        const Touch* first = input.FindTouch(initialTouchId);
        if (first == nullptr || first->phase != TouchPhase::Moved || !canMove) {
            co_await NextFrame{};
            continue;
        }
        Log::Info("[LayerMovementController] move started");
        // From here a second finger no longer starts a pinch, and lifting the first ends the
        // gesture even if others stay down.
        while (true) {
            first = input.FindTouch(initialTouchId);
            if (first == nullptr || !rt || first->phase == TouchPhase::Ended || first->phase == TouchPhase::Canceled) {
                finish();
                co_return;
            }
            touch = *first;
            if (first->phase == TouchPhase::Moved) {
                RectTransform* parent = rt->ParentRect();
                pos = parent ? parent->WorldToLocal(first->position) : first->position;
                // Without a root rectangle the limits are so wide that they do not hold the layer
                // back.
                const Vector2 half = canvasTransform ? canvasTransform->size() * 0.5f : Vector2{1e9f, 1e9f};
                rt->SetLocalPosition({Mathf::Clamp(pos.x - offset.x, -half.x, half.x), Mathf::Clamp(pos.y - offset.y, -half.y, half.y)});
            }
            co_await NextFrame{};
        }
    }
}

}  // namespace Orvik::Utility
