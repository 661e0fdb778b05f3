/*
 * Maps between the logical screen, y up, and the window's pixels, y down. ScreenForWindow picks
 * the screen's size, Fit derives scale and offset from it, and the conversions use those two.
 */
#include "engine/app/letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Letterbox Letterbox::Fit(Vector2 screen, Vector2 output) {
    Letterbox box;
    box.screen = screen;
    box.output = output;
    // An empty size, such as a window with no area, gets scale 1 and no offset, which avoids
    // dividing by zero.
    if (screen.x <= 0 || screen.y <= 0 || output.x <= 0 || output.y <= 0) {
        box.scale = 1;
        return box;
    }
    box.scale = std::min(output.x / screen.x, output.y / screen.y);
    // Whole pixels for the offset keep the screen's edges crisp.
    box.offset = {std::floor((output.x - screen.x * box.scale) / 2), std::floor((output.y - screen.y * box.scale) / 2)};
    return box;
}

Vector2 ScreenForWindow(Vector2 output, ScreenOrientation orientation) {
    const bool landscape = IsLandscape(orientation);
    const float shortSide = landscape ? output.y : output.x, longSide = landscape ? output.x : output.y;
    // An upright 1080 by 2340 window gives about 0.46 and a length of 1664; a square one is held
    // to 0.75, giving 1024.
    const float shape = shortSide > 0 && longSide > 0 ? std::clamp(shortSide / longSide, kNarrowestPhone, kSquarestPhone) : kSquarestPhone;
    const float length = std::round(kScreenShortSide / shape);
    return landscape ? Vector2{length, kScreenShortSide} : Vector2{kScreenShortSide, length};
}

Vector2 Letterbox::ToOutput(Vector2 p) const { return {offset.x + p.x * scale, offset.y + (screen.y - p.y) * scale}; }

Vector2 Letterbox::ToScreen(Vector2 p) const {
    const float s = scale > 0 ? scale : 1;
    return {(p.x - offset.x) / s, screen.y - (p.y - offset.y) / s};
}

Rect Letterbox::ToOutput(const Rect& r) const {
    // The y flip makes the top edge, yMax, the smaller output y.
    const Vector2 topLeft = ToOutput(Vector2{r.xMin(), r.yMax()});
    return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
}

}  // namespace Engine
