// A picture layer moved, scaled and turned by a MobileInputDetector's events. A press selects
// the layer when it is the top-most thing under the finger; the selection lasts until every
// finger is lifted, and only a selected layer follows OnMove, OnPinch and OnTurn. The layer stays
// inside CanvasTransform and between MinScale and MaxScale.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {

class LayerController : public Engine::Cloneable<LayerController> {
public:
    Engine::Ref<Engine::RectTransform> CanvasTransform;  // the area the layer stays in
    float MinScale = 0.5f;
    float MaxScale = 2;
    float RotationSpeed = 10;
    float ZoomFactor = 0.05f;
    // The canvas whose graphics the press is cast into (none: every canvas).
    Engine::Ref<Engine::Canvas> m_Raycaster;

    void OnClick(Engine::Vector2 clickPosition);
    void OnMove(Engine::Vector2 newPosition);
    void OnPinch(float pinchValue);
    void OnTurn(float turnValue);

    bool IsSelected() const { return layerIsSelected; }

protected:
    void OnUpdate() override;
    void OnDisable() override { layerIsSelected = inputIsProcessing = false; }

private:
    Engine::Routine WatchRelease();
    Engine::RectTransform* Rect() const { return GetComponent<Engine::RectTransform>(); }

    Engine::PointerEventData m_PointerEventData;
    bool layerIsSelected = false;
    bool inputIsProcessing = false;
    Engine::RoutineHandle releaseWatch_;
};

}  // namespace Rovanter
