// An image enlarged with two fingers or the mouse wheel, never below its size at creation. The
// wheel's limit is the initial scale times maxZoom, the pinch's limit maxZoom itself. The image
// neither moves nor turns. The wheel zooms it directly, so the input's wheel stand-in fingers are
// not read as a second pinch.
#pragma once

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace Orvik::Utility {

class UIZoomImage : public Engine::Cloneable<UIZoomImage>, public Engine::IPointerDownHandler {
public:
    Engine::Vector3 ClampDesiredScale(Engine::Vector3 desiredScale) const;
    void OnPointerDown(Engine::PointerEventData& e) override;
    // A scroll of `amount` notches along y.
    void OnScroll(float amount);
    bool IsProcessing() const { return movementIsProcessing; }
    Engine::Vector3 InitialScale() const { return initialScale; }

    static constexpr float kZoomPerPixel = 0.001f;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Engine::Routine Follow();

    Engine::Vector3 initialScale{1, 1, 1};
    float zoomSpeed = 0.1f;
    float maxZoom = 10;
    bool movementIsProcessing = false;
    int tolerance = 10;
    Engine::Vector2 offset;
    Engine::Touch touch;
};

}  // namespace Orvik::Utility
