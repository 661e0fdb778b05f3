// Keeping a fixed-size window on the screen. A popup or a card is authored at one size in canvas
// units; on a short screen (a phone held sideways) it would be taller than the screen. The
// component goes on a full-screen object that holds the window: it shrinks the object, and with
// it the window, uniformly until the window and a margin fit, while the object itself still
// covers the whole parent (its backdrop and its touch shield stay full screen).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class ScaleToFitParent : public Cloneable<ScaleToFitParent> {
public:
    Ref<RectTransform> content;  // the window that must fit
    Vector2 margin{40, 40};      // kept free on each side, parent units
    float extraHeight = 0;       // what sticks out of the window (a medal over its edge)

    // The scale the content gets in a parent of `parentSize`: at most 1.
    static float ScaleFor(Vector2 parentSize, Vector2 contentSize, Vector2 margin);
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void OnLateUpdate() override { Fit(); }
};

}  // namespace Engine
