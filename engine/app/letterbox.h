// Fitting the phone screen into a desktop window. The world sees a fixed logical screen (pixels,
// origin bottom-left, y up); the window may have any size, so the screen is scaled uniformly,
// centred, and the rest of the window is left as bars. The same mapping turns mouse and finger
// positions back into screen pixels, so a touch lands where the player sees it.
#pragma once

#include "engine/core/math.h"

namespace Engine {

enum class ScreenOrientation { Portrait, Landscape };

// Logical screen sizes of a phone held upright (3:4) or sideways (4:3).
constexpr Vector2 LogicalScreenSize(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::Portrait ? Vector2{768, 1024} : Vector2{1024, 768};
}

struct Letterbox {
    Vector2 screen{768, 1024};  // logical screen, pixels
    Vector2 output{768, 1024};  // drawable area of the window, pixels
    float scale = 1;            // output pixels per screen pixel
    Vector2 offset;             // top-left of the screen in the output, y down

    static Letterbox Fit(Vector2 screen, Vector2 output);

    // Screen pixel (y up) -> output pixel (y down).
    Vector2 ToOutput(Vector2 screenPoint) const;
    // Output pixel (y down) -> screen pixel (y up); points in the bars land outside the screen.
    Vector2 ToScreen(Vector2 outputPoint) const;
    // The screen's area in the output, y down: x, y is the top-left corner.
    Rect Viewport() const { return {offset.x, offset.y, screen.x * scale, screen.y * scale}; }
    // A screen rectangle (y up) as an output rectangle (y down, x, y top-left).
    Rect ToOutput(const Rect& screenRect) const;
};

}  // namespace Engine
