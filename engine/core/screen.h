// The phone's screen as the game sees it: its size in pixels and how the phone is held. A scene
// asks for an orientation; the backend turns its window (or the phone turns) to match, and a
// turn swaps the screen's sides at once so a scene laying itself out right after the request
// already sees the new shape.
#pragma once

namespace Engine {

enum class ScreenOrientation {
    Portrait,
    LandscapeLeft,
    LandscapeRight,
    Landscape = LandscapeLeft,  // "held sideways" when the side does not matter
};

constexpr bool IsLandscape(ScreenOrientation o) { return o != ScreenOrientation::Portrait; }

struct Screen {
    int width = 1536;
    int height = 2048;
    float dpi = 160;
    ScreenOrientation orientation = ScreenOrientation::Portrait;

    // Holds the phone the other way: the orientation changes and, when the shape no longer
    // matches it, the sides swap.
    void SetOrientation(ScreenOrientation o) {
        orientation = o;
        if ((width > height) != IsLandscape(o)) {
            const int w = width;
            width = height;
            height = w;
        }
    }
};

}  // namespace Engine
