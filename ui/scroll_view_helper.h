// Puts a scroll view back at its start, so that a page or a caption shown again is read from the
// top rather than where the previous reader left it.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace Rovanter {

class ScrollViewHelper : public Engine::Cloneable<ScrollViewHelper> {
public:
    Engine::Ref<Engine::ScrollRect> scrollView;

    // Normalised position 1 is the top (vertically) and the far end (horizontally).
    void ResetVerticalScroll();
    void ResetHorizontalScroll();
    void ResetScroll();
};

}  // namespace Rovanter
