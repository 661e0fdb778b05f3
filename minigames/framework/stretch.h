// Game layouts are drawn for the reference width, but a tall phone shows less of it: content that
// spans the screen is stretched across its parent instead, keeping a margin on either side.
#pragma once

#include "engine/ui/rect_transform.h"

namespace Orvik::MiniGames {

// Spans the parent's width less `margin` on each side; the vertical anchor, height and position stay.
inline Engine::RectTransform& StretchAcross(Engine::RectTransform& rect, float margin) {
    rect.anchorMin.x = 0;
    rect.anchorMax.x = 1;
    rect.sizeDelta.x = -2 * margin;
    rect.anchoredPosition.x = 0;
    return rect;
}

}  // namespace Orvik::MiniGames
