/*
 * Fills a new texture pixel by pixel with a rounded tile in the given colour, slightly darker at
 * row 0, lays one of five light marks over it and wraps it in a sprite with a centred pivot.
 */
#include "minigames/framework/placeholder_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace Rovanter {

Engine::SpritePtr PlaceholderPicture(Engine::Color colour, int mark, int size) {
    auto texture = std::make_shared<Engine::Texture>(size, size);
    const float half = static_cast<float>(size) / 2, corner = static_cast<float>(size) * 0.18f;
    const Engine::Color light{1, 0.97f, 0.88f, 1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres so the tile is symmetrical: at size 128,
            // columns 0 and 127 give -63.5 and 63.5.
            const float px = static_cast<float>(x) + 0.5f - half, py = static_cast<float>(y) + 0.5f - half;
            // Outside the rounded corners stays transparent.
            const float qx = std::max(std::fabs(px) - (half - corner), 0.0f), qy = std::max(std::fabs(py) - (half - corner), 0.0f);
            // Only where both qx and qy are positive can this exceed the radius. At size 128 the
            // corner is 23.04 and the outermost pixel has 22.54 on both axes, so 1016 > 531 and it
            // is skipped.
            if (qx * qx + qy * qy > corner * corner) continue;
            const float r = std::sqrt(px * px + py * py) / half;
            bool lit = false;
            switch (mark % 5) {
                case 0: lit = r < 0.42f; break;
                case 1: lit = r > 0.3f && r < 0.5f; break;
                case 2: lit = std::fabs(py) < half * 0.16f && std::fabs(px) < half * 0.6f; break;
                case 3: lit = std::fabs(px) + std::fabs(py) < half * 0.55f; break;
                default: lit = std::hypot(px, py - half * 0.45f) < half * 0.24f || (std::fabs(px) < half * 0.08f && std::fabs(py) < half * 0.5f); break;
            }
            const float shade = 0.85f + 0.15f * (static_cast<float>(y) / static_cast<float>(size));
            texture->SetPixel(x, y, lit ? light : Engine::Color{colour.r * shade, colour.g * shade, colour.b * shade, 1});
        }
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(size), static_cast<float>(size)}, {0.5f, 0.5f}, 100);
}

}  // namespace Rovanter
