/*
 * Scales an image between its size at creation and an upper limit, along two separate paths. Wheel
 * scrolls are polled each frame and applied at once through OnScroll, while a press starts the
 * Follow coroutine, which applies pinch changes frame by frame until no live touch is left. Both
 * paths write localScale and take their lower limit from the initialScale read in OnCreate.
 */
#include "ui/ui_zoom_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "ui/detect_touch_movement.h"

namespace Orvik::Utility {
using namespace Engine;

void UIZoomImage::OnCreate() {
    if (auto* rt = GetComponent<RectTransform>()) initialScale = rt->localScale;
}

Vector3 UIZoomImage::ClampDesiredScale(Vector3 desired) const {
    // Limits follow each axis's own starting scale: with maxZoom 10, an axis that began at 0.5
    // stays within 0.5 to 5.
    auto axis = [this](float initial, float value) { return std::min(initial * maxZoom, std::max(initial, value)); };
    return {axis(initialScale.x, desired.x), axis(initialScale.y, desired.y), axis(initialScale.z, desired.z)};
}

void UIZoomImage::OnUpdate() {
    // The scroll event goes to the top-most image under the mouse, as pointer events do.
    const Input& input = GetWorld().input;
    if (input.ScrollThisFrame() == 0) return;
    UISystem* ui = UISystem::Of(GetWorld());
    if (ui == nullptr) return;
    GameObject* hit = ui->Raycast(GetWorld(), input.ScrollPosition()).object.Get();
    if (hit != nullptr && (hit == &GetGameObject() || hit->IsChildOf(GetGameObject()))) OnScroll(input.ScrollThisFrame());
}

void UIZoomImage::OnScroll(float amount) {
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    // At zoomSpeed 0.1, two notches add 0.2 to each axis, so 1 becomes 1.2; a negative amount
    // shrinks.
    const float step = amount * zoomSpeed;
    rt->localScale = ClampDesiredScale(rt->localScale + Vector3{step, step, step});
}

void UIZoomImage::OnPointerDown(PointerEventData&) {
    // A second finger's press must not start another Follow, or both would apply the pinch in the
    // same frame.
    if (movementIsProcessing) return;
    Log::Info("[UIZoomImage] detection started");
    movementIsProcessing = true;
    StartRoutine(Follow());
}

Routine UIZoomImage::Follow() {
    const Input& input = GetWorld().input;
    if (input.TouchCount() > 0)
        if (auto* rt = GetComponent<RectTransform>()) {
            touch = input.GetTouch(0);
            offset = rt->WorldToLocal(touch.position);
        }
    while (LiveTouchCount(input) > 0) {
        const bool wheel = input.TouchCount() >= 2 && input.GetTouch(0).emulated && input.GetTouch(1).emulated;
        auto* rt = GetComponent<RectTransform>();
        if (input.TouchCount() >= 2 && !wheel && rt != nullptr) {
            DetectTouchMovement::Calculate(input);
            const float delta = DetectTouchMovement::pinchDistanceDelta;
            // With tolerance 10, a delta of exactly 10 changes nothing, while 50 adds 0.05 to x
            // and y.
            if (std::abs(delta) > static_cast<float>(tolerance)) {
                rt->localScale.x = Mathf::Clamp(rt->localScale.x + delta * kZoomPerPixel, initialScale.x, maxZoom);
                rt->localScale.y = Mathf::Clamp(rt->localScale.y + delta * kZoomPerPixel, initialScale.y, maxZoom);
            }
        }
        co_await NextFrame{};
    }
    movementIsProcessing = false;
    Log::Info("[UIZoomImage] detection ended");
}

}  // namespace Orvik::Utility
