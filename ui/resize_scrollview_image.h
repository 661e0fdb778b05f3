// An image inside a scroll view resized by pinches: its size (not its scale) grows, so the
// scroll view's content grows with it and stays scrollable at every zoom.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {

class ResizeScrollviewImage : public Engine::Cloneable<ResizeScrollviewImage> {
public:
    Engine::Ref<Engine::Image> ImageToZoom;
    float ImageMinScale = 0.5f;
    float ImageMaxScale = 1.5f;
    float ZoomRatio = 1;

    void OnPinch(float pinchValue);
    float CurrentScale() const { return currentScale; }

protected:
    void OnStart() override;

private:
    float currentScale = 1;
    Engine::Ref<Engine::RectTransform> imageRectTransform;
    Engine::Vector2 refSize;
};

}  // namespace Rovanter
