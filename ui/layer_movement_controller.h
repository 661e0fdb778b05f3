// A layer that follows the fingers on its own once pressed: one finger drags it (kept inside the
// root rectangle of its hierarchy), two fingers zoom it (0.5 to 2) or turn it. The gesture kind
// is decided per frame until a drag starts; a started drag ignores later fingers until its own
// finger is lifted.
#pragma once

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::Utility {

class LayerMovementController : public Engine::Cloneable<LayerMovementController>, public Engine::IPointerDownHandler {
public:
    void SetLayerMovement(bool move, bool rotate, bool zoom) {
        canMove = move;
        canRotate = rotate;
        canZoom = zoom;
    }
    void OnPointerDown(Engine::PointerEventData& e) override;
    bool IsProcessing() const { return movementIsProcessing; }

    static constexpr float kZoomPerPixel = 0.001f;
    static constexpr float kMinScale = 0.5f, kMaxScale = 2;

protected:
    void OnStart() override;
    void OnEnable() override { movementIsProcessing = false; }

private:
    Engine::Routine Follow();
    void Zoom(float pinchDelta);

    bool canMove = true, canRotate = true, canZoom = true;
    bool movementIsProcessing = false;
    int tolerance = 10;
    Engine::Vector2 offset;
    Engine::Vector2 pos;
    Engine::Touch touch;  // the last touch followed, kept for inspection
    Engine::Ref<Engine::RectTransform> rt;
    int initialTouchId = 0;
    Engine::Ref<Engine::RectTransform> canvasTransform;
};

// The layout rectangle at the root of an object's hierarchy (the object's own when it is a root).
Engine::RectTransform* RootRect(Engine::GameObject& object);

}  // namespace Orvik::Utility
