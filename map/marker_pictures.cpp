/*
 * Draws the map's markers pixel by pixel. A shape is a function giving the signed distance to its
 * edge; Paint turns that into coverage and Blend lays the colour over what is already there, so
 * the order of the Paint calls is the order of the layers. The public functions draw on first use,
 * keep the texture in a static and hand the same one to later callers, so a change made to it
 * shows wherever it is used.
 */
#include "map/marker_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace Rovanter::Map {
namespace {
using Engine::Color;
constexpr int kSide = 128;

// Coverage of a shape by its signed distance (negative inside), one pixel of smooth edge.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Alpha is straight, not premultiplied, hence the division by outA. The shadow's 0.28 over a clear
// pixel gives a = outA = 0.28, so mix returns the shadow's own colour with nothing of the clear
// one.
void Blend(Engine::Texture& t, int x, int y, Color c, float alpha) {
    if (alpha <= 0) return;
    const Color under = t.GetPixel(x, y);
    const float a = alpha * c.a;
    const float outA = a + under.a * (1 - a);
    // With both layers fully transparent the division below would be zero by zero.
    if (outA <= 0) return;
    auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1 - a)) / outA; };
    t.SetPixel(x, y, Color{mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA});
}

// Paints a shape given by its signed distance at each pixel centre (x right, y up, pixels).
void Paint(Engine::Texture& t, Color c, const std::function<float(float, float)>& distance) {
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) Blend(t, x, y, c, Cover(distance(x + 0.5f, y + 0.5f)));
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// hw and hh are half sizes. Outside the box the first term is the distance to the nearest edge or
// corner; inside it is zero and the second term gives the negative depth.
float Box(float x, float y, float cx, float cy, float hw, float hh) {
    const float dx = std::abs(x - cx) - hw, dy = std::abs(y - cy) - hh;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

// Distance to a segment, minus half the stroke width.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float width) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    // Holding the nearest point between the two ends gives the stroke round caps. The ends must
    // differ, or this divides by zero.
    const float h = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - vx * h, py - vy * h) - width / 2;
}

Engine::TexturePtr Make(const std::function<void(Engine::Texture&)>& draw, const char* name) {
    auto t = std::make_shared<Engine::Texture>(kSide, kSide);
    // Blend reads the pixel below, so the canvas has to be cleared before the first layer.
    t->Fill(Color::Clear());
    draw(*t);
    t->name = name;
    return t;
}

Color ColourOf(PinKind kind) {
    switch (kind) {
        case PinKind::Locked: return Color::Rgba8(128, 132, 138);
        case PinKind::ToDo: return Color::Rgba8(232, 74, 52);
        case PinKind::InRange: return Color::Rgba8(255, 170, 0);
        case PinKind::Visiting: return Color::Rgba8(138, 60, 200);
        case PinKind::Solved: return Color::Rgba8(46, 160, 80);
    }
    return Color::White();
}

void DrawPin(Engine::Texture& t, PinKind kind) {
    const float cx = 64, cy = 64;
    // A soft shadow, a white ring, the status colour.
    Paint(t, Color{0, 0, 0, 0.28f}, [&](float x, float y) { return Circle(x, y, cx + 3, cy - 4, 56); });
    Paint(t, Color::White(), [&](float x, float y) { return Circle(x, y, cx, cy, 56); });
    Paint(t, ColourOf(kind), [&](float x, float y) { return Circle(x, y, cx, cy, 47); });
    const Color w = Color::White();
    switch (kind) {
        case PinKind::Locked:  // a padlock
            // Subtracting 3 grows the box and rounds its corners: half sizes 20 by 16 become 23 by
            // 19, which puts the body's top at y = 73.
            Paint(t, w, [&](float x, float y) { return Box(x, y, cx, cy - 10, 20, 16) - 3; });
            Paint(t, w, [&](float x, float y) {
                // The absolute value turns the disc into a band from radius 10 to 18. Its lower
                // part falls on the white body, so just the arch above it shows.
                const float ring = std::abs(Circle(x, y, cx, cy + 10, 14)) - 4;
                return y < cy + 6 ? std::max(ring, std::abs(x - cx) - 18.0f) : ring;
            });
            Paint(t, ColourOf(kind), [&](float x, float y) { return Circle(x, y, cx, cy - 8, 5); });
            break;
        case PinKind::ToDo:  // a flag
            Paint(t, w, [&](float x, float y) { return Stroke(x, y, cx - 16, cy - 28, cx - 16, cy + 28, 7); });
            Paint(t, w, [&](float x, float y) {
                // a triangle pointing right from the pole's top
                const float dx = x - (cx - 14), dy = y - (cy + 14);
                // Negative where both limits hold. At dx = 0 the flag reaches 26 / 1.6, about 16
                // pixels, up and down; its tip is at dx = 26 / 0.9, about 29.
                return std::max({-dx, std::abs(dy) * 1.6f + dx * 0.9f - 26.0f});
            });
            break;
        case PinKind::InRange:  // a bright dot in a ring: "here"
            Paint(t, w, [&](float x, float y) { return std::abs(Circle(x, y, cx, cy, 26)) - 5; });
            Paint(t, w, [&](float x, float y) { return Circle(x, y, cx, cy, 12); });
            break;
        case PinKind::Visiting:  // a walker's footstep pair
            Paint(t, w, [&](float x, float y) { return Circle(x, y, cx - 12, cy + 8, 11); });
            Paint(t, w, [&](float x, float y) { return Circle(x, y, cx + 12, cy - 8, 11); });
            break;
        case PinKind::Solved:  // a check
            Paint(t, w, [&](float x, float y) {
                // The smaller distance joins both strokes into one shape; they meet at (58, 46).
                return std::min(Stroke(x, y, cx - 24, cy + 2, cx - 6, cy - 18, 12), Stroke(x, y, cx - 6, cy - 18, cx + 26, cy + 22, 12));
            });
            break;
    }
}

}  // namespace

Engine::TexturePtr PinPicture(PinKind kind) {
    // Indexed by the value of PinKind: a new kind needs a larger array, besides its cases in
    // ColourOf and DrawPin.
    static std::array<Engine::TexturePtr, 5> made;
    auto& slot = made[static_cast<int>(kind)];
    if (!slot) slot = Make([&](Engine::Texture& t) { DrawPin(t, kind); }, "map pin");
    return slot;
}

Engine::TexturePtr PlayerPicture() {
    static Engine::TexturePtr made = Make(
        [](Engine::Texture& t) {
            const float cx = 64, cy = 64;
            // The heading wedge points up (north) before the marker turns.
            // A white edge first, so the wedge reads over green lawns and grey streets alike.
            Paint(t, Color::White(), [&](float x, float y) {
                const float dx = x - cx, dy = y - cy;
                const float angle = std::atan2(std::abs(dx), dy);  // 0 straight up
                // The larger value keeps what lies inside both the radius and the angle, 0.52
                // radians or about 30 degrees to either side. The factor 40 turns radians into
                // pixels, exactly so 40 pixels from the centre, to give Cover a usable distance.
                return std::max(std::hypot(dx, dy) - 63.0f, (angle - 0.52f) * 40.0f);
            });
            Paint(t, Color::Rgba8(30, 110, 240, 235), [&](float x, float y) {
                const float dx = x - cx, dy = y - cy;
                const float angle = std::atan2(std::abs(dx), dy);
                return std::max(std::hypot(dx, dy) - 58.0f, (angle - 0.42f) * 40.0f);
            });
            // The discs come after the wedges and hide their inner part, leaving the wedge in view
            // beyond the white disc's radius of 30.
            Paint(t, Color{0, 0, 0, 0.25f}, [&](float x, float y) { return Circle(x, y, cx + 2, cy - 3, 30); });
            Paint(t, Color::White(), [&](float x, float y) { return Circle(x, y, cx, cy, 30); });
            Paint(t, Color::Rgba8(30, 110, 240), [&](float x, float y) { return Circle(x, y, cx, cy, 22); });
        },
        "player");
    return made;
}

Engine::TexturePtr ContentPicture() {
    static Engine::TexturePtr made = Make(
        [](Engine::Texture& t) {
            const float cx = 64, cy = 64;
            Paint(t, Color::White(), [&](float x, float y) { return Circle(x, y, cx, cy, 44); });
            Paint(t, Color::Rgba8(20, 140, 170), [&](float x, float y) { return Circle(x, y, cx, cy, 36); });
            Paint(t, Color::White(), [&](float x, float y) {  // a five-pointed star
                const float dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
                const float a = std::atan2(dx, dy);
                // Folds the angle to within 36 degrees of the nearest point of the star, so k runs
                // from 1 at a point to 0.809 in a valley. The edge below is then at 24 pixels for
                // a point and 24 * 0.55 = 13.2 for a valley.
                const float k = std::cos(std::fmod(std::abs(a) + 3.14159f / 5, 2 * 3.14159f / 5) - 3.14159f / 5);
                return r - 24.0f * (0.55f + 0.45f * (k - 0.809f) / 0.191f);
            });
        },
        "content");
    return made;
}

Engine::TexturePtr AccuracyPicture() {
    static Engine::TexturePtr made = Make(
        [](Engine::Texture& t) {
            Paint(t, Color::Rgba8(30, 110, 240, 50), [&](float x, float y) { return Circle(x, y, 64, 64, 62); });
            // The rim ends at 61 + 1.2 = 62.2 pixels, inside the canvas's half size of 64, so it
            // is not cut off.
            Paint(t, Color::Rgba8(30, 110, 240, 140), [&](float x, float y) { return std::abs(Circle(x, y, 64, 64, 61)) - 1.2f; });
        },
        "accuracy");
    return made;
}

}  // namespace Rovanter::Map
