/*
 * Makes white pictures whose alpha comes from a signed distance function, and keeps one shared
 * sprite per shape. RoundedRect and Disc clamp their arguments, look in their own cache and, on a
 * miss, hand Paint a distance function. The sprite is ready at once, but its pixels are computed
 * only when the texture is first read.
 */
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace Engine::Shapes {
namespace {
// Guards the caches of both functions. It is held while a sprite is made, so two threads asking
// for the same shape get the same sprite.
std::mutex cacheMutex;

// Coverage of a pixel by a shape whose signed distance is `d` (negative inside).
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Drawn when first shown (Texture::Painted): most shapes asked for during start-up are never drawn.
TexturePtr Paint(int w, int h, float (*distance)(float x, float y, float a, float b, float r), float a, float b, float r) {
    // Everything is captured by value, because the painter runs long after this call has returned.
    auto t = Texture::Painted(w, h, [=](std::span<std::uint8_t> px) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The half pixel samples at the pixel's centre. A centre exactly on the edge
                // (distance 0) gets alpha 0.5, stored as 128.
                const float alpha = Coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, a, b, r));
                std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
            }
    });
    t->filterMode = FilterMode::Bilinear;
    return t;
}
}  // namespace

SpritePtr RoundedRect(int radius) {
    radius = std::clamp(radius, 1, 256);
    static std::map<int, SpritePtr> cache;
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(radius); it != cache.end()) return it->second;
    // Radius 16 gives a 36 pixel square; borders of 17 on each side leave 2 pixels in the middle
    // to stretch.
    const int size = 2 * radius + 4;
    const float half = static_cast<float>(size) / 2;
    auto texture = Paint(
        size, size,
        [](float x, float y, float h, float, float r) {
            // Distance to a rounded box of half-size h - 1 (a pixel of margin for the smooth edge).
            const float qx = std::fabs(x - h) - (h - 1 - r), qy = std::fabs(y - h) - (h - 1 - r);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        half, 0, static_cast<float>(radius));
    texture->name = "rounded-" + std::to_string(radius);
    auto sprite = Sprite::FromTexture(texture);
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = static_cast<float>(radius + 1);
    cache[radius] = sprite;
    return sprite;
}

SpritePtr Disc(int diameter, int ring) {
    diameter = std::clamp(diameter, 2, 1024);
    // Clamped before the lookup, so that out-of-range requests share the entry of the nearest
    // valid shape.
    ring = std::clamp(ring, 0, diameter / 2);
    static std::map<std::pair<int, int>, SpritePtr> cache;
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find({diameter, ring}); it != cache.end()) return it->second;
    const float radius = static_cast<float>(diameter) / 2 - 1;
    const float c = static_cast<float>(diameter) / 2;
    TexturePtr texture;
    if (ring == 0) {
        texture = Paint(diameter, diameter, [](float x, float y, float cc, float, float r) { return std::hypot(x - cc, y - cc) - r; }, c, 0,
                        radius);
    } else {
        texture = Paint(
            diameter, diameter,
            [](float x, float y, float cc, float thickness, float r) {
                const float d = std::hypot(x - cc, y - cc);
                // Inside the ring means inside the outer circle and outside the inner one, so the
                // larger distance counts. Diameter 20 with ring 3 has radii 9 and 6; at d = 7.5
                // both distances are -1.5, fully covered.
                return std::max(d - r, (r - thickness) - d);
            },
            c, static_cast<float>(ring), radius);
    }
    texture->name = "disc-" + std::to_string(diameter) + "-" + std::to_string(ring);
    auto sprite = Sprite::FromTexture(texture);
    cache[{diameter, ring}] = sprite;
    return sprite;
}

}  // namespace Engine::Shapes
