/*
 * Checks how the phone's screen is fitted into a window of another shape. Letterbox::Fit yields
 * one scale and an offset for the bars; points and rectangles go through it to the output, and
 * touches come back the other way. Screen y grows upwards and output y downwards, so each mapping
 * flips it. ScreenForWindow comes before that step, choosing a screen size from the window's shape
 * so that bars are needed only outside the range of phone shapes.
 */
#include <gtest/gtest.h>

#include "engine/app/letterbox.h"

namespace {
using namespace Engine;

struct FitCase {
    const char* name;
    Vector2 output;
    float scale;
    Vector2 offset;
};

TEST(Letterbox, KeepsThePhoneShapeWhateverTheWindow) {
    const Vector2 portrait{768, 1024};
    const FitCase cases[] = {
        {"same size", {768, 1024}, 1, {0, 0}},
        {"wide window: bars left and right", {1600, 1024}, 1, {416, 0}},
        {"tall window: bars above and below", {768, 2048}, 1, {0, 512}},
        {"half size", {384, 512}, 0.5f, {0, 0}},
        {"square window", {600, 600}, 600.0f / 1024, {75, 0}},
    };
    // The smaller of the two side ratios is the scale, and the space left over is split evenly.
    // For the square window that is 600 / 1024, which makes the screen 450 wide and leaves 75 on
    // either side.
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::Fit(portrait, c.output);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.name;
        EXPECT_EQ(box.offset, c.offset) << c.name;
        // The screen's corners land on the viewport's corners, bottom-left at the bottom.
        EXPECT_EQ(box.ToOutput(Vector2{0, 0}), (Vector2{c.offset.x, c.offset.y + 1024 * c.scale})) << c.name;
        EXPECT_EQ(box.ToOutput(Vector2{768, 1024}), (Vector2{c.offset.x + 768 * c.scale, c.offset.y})) << c.name;
    }
}

TEST(Letterbox, TouchesMapBackToTheScreenPointThatWasDrawn) {
    // The scale is 1000 / 1024, so the picture is 750 high with bars of 125 above and below. A
    // touch at output y 10 maps to about 886, past the screen's 768: the result is not clamped.
    const Letterbox box = Letterbox::Fit({1024, 768}, {1000, 1000});
    for (Vector2 p : {Vector2{0, 0}, Vector2{1024, 768}, Vector2{100, 700}, Vector2{512.5f, 3}}) {
        const Vector2 back = box.ToScreen(box.ToOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // A touch in the bar above the screen is above the screen, not on it.
    EXPECT_GT(box.ToScreen({500, 10}).y, 768);
}

TEST(Letterbox, ScreenRectanglesBecomeOutputRectanglesTopDown) {
    const Letterbox box = Letterbox::Fit({768, 1024}, {384, 512});
    // At scale 0.5 the rectangle becomes 50 x 100. Its origin moves from the bottom edge to the
    // top one, 512 - 100 = 412.
    const Rect r = box.ToOutput(Rect{0, 0, 100, 200});  // bottom-left corner of the screen
    EXPECT_EQ(r, (Rect{0, 412, 50, 100}));
}

}  // namespace

namespace {
using namespace Engine;

TEST(ScreenForWindow, TheScreenTakesThePhonesShapeAndKeepsItsShortSide) {
    struct Case {
        const char* name;
        Vector2 window;
        ScreenOrientation orientation;
        Vector2 screen;
    };
    // The short side stays 768 and the long side follows the window: 768 * 720 / 405 is 1365.33,
    // stored as 1365. Windows outside the phone range get the nearest allowed shape, and an empty
    // window gets 768 x 1024.
    const Case cases[] = {
        {"3:4 upright", {384, 512}, ScreenOrientation::Portrait, {768, 1024}},
        {"9:16 upright", {405, 720}, ScreenOrientation::Portrait, {768, 1365}},
        {"tall phone 1080 x 2340", {1080, 2340}, ScreenOrientation::Portrait, {768, 1664}},
        {"taller than any phone: bars above and below", {400, 1600}, ScreenOrientation::Portrait, {768, 1877}},
        {"wider than an upright phone: bars at the sides", {800, 512}, ScreenOrientation::Portrait, {768, 1024}},
        {"16:9 sideways", {720, 405}, ScreenOrientation::Landscape, {1365, 768}},
        {"tall phone sideways", {2340, 1080}, ScreenOrientation::LandscapeRight, {1664, 768}},
        {"no window yet", {0, 0}, ScreenOrientation::Portrait, {768, 1024}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenForWindow(c.window, c.orientation), c.screen) << c.name;
        // Within the phone shapes the screen fills the window: no bars.
        const Letterbox box = Letterbox::Fit(c.screen, c.window);
        // Short side over long side for the orientation. The empty window gives 0 / 0, which is
        // not a number, so both comparisons below are false and the bar check is skipped.
        const float shape = IsLandscape(c.orientation) ? c.window.y / c.window.x : c.window.x / c.window.y;
        if (shape >= kNarrowestPhone && shape <= kSquarestPhone) {
            // Rounding the long side to a whole number can leave a sliver of a bar, hence half a
            // pixel of tolerance.
            EXPECT_LE(box.offset.x, 0.5f) << c.name;
            EXPECT_LE(box.offset.y, 0.5f) << c.name;
        }
    }
}

TEST(ScreenForWindow, TurningThePhoneSwapsTheScreensSides) {
    Screen s;
    s.width = 768;
    s.height = 1365;
    s.SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(s.width, 1365);
    EXPECT_EQ(s.height, 768);
    s.SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(s.width, 1365) << "from one side to the other the shape stays";
    s.SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(s.width, 768);
    EXPECT_EQ(s.height, 1365);
}

}  // namespace
