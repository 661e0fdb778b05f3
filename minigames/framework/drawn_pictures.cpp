/*
 * Computes pictures pixel by pixel from closures. Symbol and Tile each describe a shape as a
 * function from pixel position to colour and hand it to Picture, which wraps it in the callback
 * that fills the texture's RGBA bytes. Symbol chains signed distance, coverage and blending: a
 * distance goes through Cover to become a share, and Over lays the colour on with it. Tile decides
 * each pixel by plain inside or outside tests instead. Both closures capture by value because they
 * run after the function has returned.
 */
#include "minigames/framework/drawn_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Orvik::MiniGames::Drawn {

Engine::SpritePtr Picture(int width, int height, std::function<Engine::Color(float x, float y)> shade) {
    auto paint = [width, height, shade = std::move(shade)](std::span<std::uint8_t> px) {
        // Clamping first keeps a channel outside 0..1 from wrapping in the byte: 1.2 gives 255,
        // and 0.5 gives 127.5, rounded to 128.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Engine::Color c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Rows follow each other at four bytes a pixel: in a picture 200 wide, pixel (3,
                // 2) starts at (2 * 200 + 3) * 4 = 1612.
                std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
            }
    };
    return Engine::Sprite::Create(Engine::Texture::Painted(width, height, std::move(paint)),
                                  {0, 0, static_cast<float>(width), static_cast<float>(height)});
}

float RoundedBox(float x, float y, float hx, float hy, float r) {
    // Both are measured from the centre of the corner's arc. With half sizes 64 and r 10, the
    // point (74, 0) gives qx 20 and qy -54, hence 20 + 0 - 10 = 10 outside; the centre gives -54 -
    // 10 = -64.
    const float qx = std::abs(x) - hx + r, qy = std::abs(y) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// An edge through the pixel's centre (distance 0) covers half of it; from -0.5 inwards it is full,
// from 0.5 outwards empty.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Engine::Color Over(Engine::Color base, Engine::Color top, float share) {
    return {base.r + (top.r - base.r) * share, base.g + (top.g - base.g) * share, base.b + (top.b - base.b) * share,
            std::max(base.a, share * top.a)};
}

Engine::SpritePtr Symbol(int kind, int size) {
    static constexpr std::array<Engine::Color, kSymbols> inks{
        Engine::Color::Rgba8(214, 69, 65), Engine::Color::Rgba8(52, 120, 214), Engine::Color::Rgba8(58, 164, 92),
        Engine::Color::Rgba8(236, 150, 40), Engine::Color::Rgba8(140, 80, 190), Engine::Color::Rgba8(30, 160, 170)};
    // The remainder of a negative number is negative in C++, so it is shifted and reduced again:
    // -1 becomes 5, a valid index into inks.
    kind = ((kind % kSymbols) + kSymbols) % kSymbols;
    const Engine::Color ink = inks[static_cast<size_t>(kind)];
    // The shapes below are written for a 200-unit plate. At size 100, k is 0.5: positions are
    // divided by it, and distances multiplied by it before Cover, so the smoothing stays one pixel
    // wide at each size.
    const float half = static_cast<float>(size) / 2, k = static_cast<float>(size) / 200;
    Engine::SpritePtr sprite = Picture(size, size, [=](float x, float y) {
        const float cx = (x - half) / k, cy = (y - half) / k;
        float d = 0;
        switch (kind) {
            case 0: d = std::hypot(cx, cy) - 70; break;
            case 1: d = RoundedBox(cx, cy, 64, 64, 10); break;
            // The largest of the edge distances keeps only what lies inside all three edges: a
            // flat side at cy = -48 and a tip at cy = 96, which is downwards since y grows down.
            case 2: d = std::max(std::abs(cx) * 0.87f + cy * 0.5f, -cy) - 48; break;
            // 0.7 is close to 1/sqrt(2), which turns the sum of both offsets into a distance
            // across the slanted edge.
            case 3: d = (std::abs(cx) + std::abs(cy) - 84) * 0.7f; break;
            // A band 18 to each side of radius 56, so ink runs from 38 to 74.
            case 4: d = std::abs(std::hypot(cx, cy) - 56) - 18; break;
            // The smaller of two distances joins the two bars into one shape.
            default: d = std::min(RoundedBox(cx, cy, 74, 22, 8), RoundedBox(cx, cy, 22, 74, 8)); break;
        }
        const float plate = RoundedBox(cx, cy, 99, 99, 24);
        return Over(Over(Engine::Color::Clear(), Engine::Color::Rgba8(252, 248, 236), Cover(plate * k)), ink, Cover(d * k));
    });
    sprite->name = SymbolName(kind);
    return sprite;
}

const char* SymbolName(int kind) {
    static constexpr std::array<const char*, kSymbols> names{"le cercle", "le carré", "le triangle", "le losange", "l'anneau", "la croix"};
    return names[static_cast<size_t>(((kind % kSymbols) + kSymbols) % kSymbols)];
}

Engine::SpritePtr Tile(Engine::Color colour, int mark, int size) {
    const float side = static_cast<float>(size), half = side / 2, corner = side * 0.18f;
    const Engine::Color light{1, 0.97f, 0.88f, 1};
    return Picture(size, size, [=](float x, float y) {
        // Measured upwards from the centre, so that the pin points to the picture's top.
        const float px = x - half, py = half - y;
        // Outside the rounded corners stays transparent.
        const float qx = std::max(std::fabs(px) - (half - corner), 0.0f), qy = std::max(std::fabs(py) - (half - corner), 0.0f);
        if (qx * qx + qy * qy > corner * corner) return Engine::Color::Clear();
        const float r = std::sqrt(px * px + py * py) / half;
        bool lit = false;
        switch (mark % 5) {
            case 0: lit = r < 0.42f; break;
            case 1: lit = r > 0.3f && r < 0.5f; break;
            case 2: lit = std::fabs(py) < half * 0.16f && std::fabs(px) < half * 0.6f; break;
            case 3: lit = std::fabs(px) + std::fabs(py) < half * 0.55f; break;
            // At size 128, half is 64: a disc of radius 15.36 sits 28.8 above the centre, on a
            // stem reaching 32 up and down.
            default: lit = std::hypot(px, py - half * 0.45f) < half * 0.24f || (std::fabs(px) < half * 0.08f && std::fabs(py) < half * 0.5f); break;
        }
        // At size 128 the factor falls from about 0.999 in the top row to 0.85 in the bottom one;
        // the mark itself is not shaded.
        const float shade = 0.85f + 0.15f * ((side - y - 0.5f) / side);
        return lit ? light : Engine::Color{colour.r * shade, colour.g * shade, colour.b * shade, 1};
    });
}

}  // namespace Orvik::MiniGames::Drawn
