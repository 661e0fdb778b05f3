/*
 * Draws a line-art page by measuring, for each pixel, the distance to the nearest stroke and
 * turning it into ink. The shapes are given on a 512 by 512 grid with y pointing down, and pixels
 * are mapped back to that grid, so the picture keeps its proportions at other sizes. The texture
 * is filled in one pass.
 */
#include <algorithm>
#include <cmath>

#include "media/painter/painter_game.h"

namespace Orvik::Painter {
namespace {
// Distance from p to the segment a-b.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    // t is the nearest point's place along the segment, held to 0..1 so that the ends are round; a
    // and b must differ, or the division has a zero divisor. For p (205, 250) and the wall top
    // (110, 300)-(300, 300), t is 0.5 and the distance 50.
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}
}  // namespace

Engine::TexturePtr DrawnColouringPage(int size) {
    auto page = std::make_shared<Engine::Texture>(size, size);
    auto px = page->MutablePixels();
    const float s = static_cast<float>(size) / 512.0f, line = 3.5f * s;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / s, fy = (static_cast<float>(y) + 0.5f) / s;  // in a 512 page
            float d = 1e9f;
            // The house: walls, roof, door, window.
            d = std::min({d, Segment(fx, fy, 110, 300, 300, 300), Segment(fx, fy, 110, 300, 110, 460), Segment(fx, fy, 300, 300, 300, 460),
                          Segment(fx, fy, 110, 460, 300, 460), Segment(fx, fy, 95, 305, 205, 215), Segment(fx, fy, 205, 215, 315, 305)});
            d = std::min({d, Segment(fx, fy, 180, 460, 180, 380), Segment(fx, fy, 180, 380, 230, 380), Segment(fx, fy, 230, 380, 230, 460)});
            d = std::min({d, Segment(fx, fy, 130, 330, 165, 330), Segment(fx, fy, 165, 330, 165, 365), Segment(fx, fy, 165, 365, 130, 365),
                          Segment(fx, fy, 130, 365, 130, 330)});
            // The tree: trunk and round crown.
            d = std::min({d, Segment(fx, fy, 385, 460, 385, 330), Segment(fx, fy, 415, 460, 415, 330),
                          std::abs(std::hypot(fx - 400, fy - 270) - 75)});
            // The sun and the ground.
            d = std::min({d, std::abs(std::hypot(fx - 420, fy - 90) - 45), Segment(fx, fy, 20, 460, 492, 460)});
            for (int ray = 0; ray < 8; ++ray) {
                const float a = static_cast<float>(ray) * 3.14159265f / 4;
                d = std::min(d, Segment(fx, fy, 420 + 58 * std::cos(a), 90 + 58 * std::sin(a), 420 + 78 * std::cos(a), 90 + 78 * std::sin(a)));
            }
            // d is in grid units, so it is scaled to pixels first. At size 512 ink is full up to a
            // distance of 3 and gone at 4, which smooths the edge.
            const float ink = std::clamp(line - d * s + 0.5f, 0.0f, 1.0f);
            const auto v = static_cast<std::uint8_t>(std::lround(255 * (1 - ink) + 40 * ink));
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            px[i] = px[i + 1] = px[i + 2] = v;
            px[i + 3] = 255;
        }
    page->name = "colouring page";
    return page;
}

}  // namespace Orvik::Painter
