// Fitting the phone screen into a desktop window. The world sees a logical screen (pixels, origin
// bottom-left, y up) whose short side is fixed and whose long side follows the window, so a tall
// phone (9:19.5) is filled edge to edge as the canvas scaling lays it out. Only a window shaped
// like no phone (wider than 3:4 held upright, taller than 9:22) keeps bars: the screen is scaled
// uniformly and centred. The same mapping turns mouse and finger positions back into screen
// pixels, so a touch lands where the player sees it.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace Engine {

// The logical screen's short side, in pixels.
constexpr float kScreenShortSide = 768;
// The range of phone shapes, short side over long side: from 9:22 up to 3:4.
constexpr float kNarrowestPhone = 9.0f / 22.0f;
constexpr float kSquarestPhone = 3.0f / 4.0f;

// The default window's shape: a phone of today, 9:16, upright or sideways.
constexpr Vector2 LogicalScreenSize(ScreenOrientation orientation) {
    return IsLandscape(orientation) ? Vector2{1365, kScreenShortSide} : Vector2{kScreenShortSide, 1365};
}

// The logical screen a window of `output` pixels shows in `orientation`: short side
// kScreenShortSide, long side as the window's shape gives it within the range of phone shapes.
Vector2 ScreenForWindow(Vector2 output, ScreenOrientation orientation);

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
