/*
 * Selects a layer by a press and then applies gesture values to it. OnUpdate notices the press,
 * OnClick casts it into the UI and starts WatchRelease, and that routine clears the state once no
 * finger is left. OnMove, OnPinch and OnTurn are called from outside and return at once unless the
 * press selected this layer.
 */
#include "ui/layer_controller.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "ui/detect_touch_movement.h"

namespace Rovanter {
using namespace Engine;

void LayerController::OnUpdate() {
    const Input& input = GetWorld().input;
    // inputIsProcessing stays set even when the press missed the layer, so the press is cast only
    // once and a finger sliding onto the layer later does not select it.
    if (Orvik::Utility::LiveTouchCount(input) >= 1 && !layerIsSelected && !inputIsProcessing) {
        inputIsProcessing = true;
        OnClick(input.GetTouch(0).position);
    }
}

void LayerController::OnClick(Vector2 clickPosition) {
    m_PointerEventData = {};
    m_PointerEventData.position = clickPosition;
    if (UISystem* ui = UISystem::Of(GetWorld())) {
        const Canvas* canvas = m_Raycaster.Get();
        for (const RaycastHit& hit : ui->RaycastAll(GetWorld(), clickPosition)) {
            GameObject* object = hit.object.Get();
            if (object == nullptr) continue;
            // Hits outside the chosen canvas are passed over rather than ending the search, so
            // they do not block the layer.
            if (canvas != nullptr && Canvas::RootOf(*object) != canvas && !object->IsChildOf(canvas->GetGameObject())) continue;
            m_PointerEventData.pointerCurrentRaycast = object;
            if (object == &GetGameObject()) {
                layerIsSelected = true;
                Log::Info("Selected");
            }
            break;  // only the top-most result counts
        }
    }
    // A direct call to OnClick can arrive while a watch is running; stopping the old one leaves a
    // single routine to clear the flags.
    if (releaseWatch_) StopRoutine(releaseWatch_);
    releaseWatch_ = StartRoutine(WatchRelease());
}

Routine LayerController::WatchRelease() {
    while (Orvik::Utility::LiveTouchCount(GetWorld().input) > 0) co_await NextFrame{};
    layerIsSelected = false;
    inputIsProcessing = false;
    releaseWatch_ = {};
    Log::Info("Not Selected");
}

void LayerController::OnMove(Vector2 newPosition) {
    if (!layerIsSelected) return;
    RectTransform* rt = Rect();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    const RectTransform* area = CanvasTransform.Get();
    if (rt == nullptr || parent == nullptr || area == nullptr) return;
    const Vector2 local = parent->WorldToLocal(newPosition);
    const Vector2 half = area->size() * 0.5f;
    // The limits are half the area's size to either side of zero in the parent's coordinates: an
    // area 1000 wide allows x from -500 to 500.
    rt->SetLocalPosition({Mathf::Clamp(local.x, -half.x, half.x), Mathf::Clamp(local.y, -half.y, half.y)});
}

void LayerController::OnPinch(float pinchValue) {
    if (!layerIsSelected) return;
    RectTransform* rt = Rect();
    if (rt == nullptr) return;
    // With the default factor, a pinch value of 100 in a frame of 1/60 second adds about 0.083 to
    // the scale.
    const float step = pinchValue * ZoomFactor * Time().deltaTime;
    Log::Info(fmt::format("PinchValue: {}", pinchValue));
    Log::Info(fmt::format("New scale: {}{}", rt->localScale.x, step));
    const float scale = Mathf::Clamp(rt->localScale.x + step, MinScale, MaxScale);
    // All three axes take the scale worked out from x, so the layer keeps its proportions.
    rt->localScale = {scale, scale, scale};
}

void LayerController::OnTurn(float turnValue) {
    if (!layerIsSelected) return;
    if (RectTransform* rt = Rect()) rt->localRotationZ += RotationSpeed * turnValue * Time().deltaTime;
}

}  // namespace Rovanter
