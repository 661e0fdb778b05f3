/*
 * Turns pinch amounts into a clamped scale factor and sizes the image by it. OnStart records the
 * starting size; until then a pinch changes only the factor.
 */
#include "ui/resize_scrollview_image.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Rovanter {
using namespace Engine;

void ResizeScrollviewImage::OnStart() {
    if (Image* image = ImageToZoom.Get()) {
        imageRectTransform = image->rectTransform();
        if (imageRectTransform) refSize = imageRectTransform->size();
    }
}

void ResizeScrollviewImage::OnPinch(float pinchValue) {
    const float dt = Time().deltaTime;
    Log::Info(fmt::format("{}", pinchValue));
    Log::Info(fmt::format("{}", pinchValue * dt));
    // With ZoomRatio 1, a pinch of 10 in a 0.02 s frame adds 0.2, taking 1 to 1.2.
    currentScale = Mathf::Clamp(currentScale + ZoomRatio * pinchValue * dt, ImageMinScale, ImageMaxScale);
    if (RectTransform* rt = imageRectTransform.Get()) {
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, currentScale * refSize.x);
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, currentScale * refSize.y);
    }
}

}  // namespace Rovanter
