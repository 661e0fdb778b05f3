// A sprite is a rectangle of a texture with a pivot and a pixels-per-unit scale; images draw
// sprites. Sprites share their texture.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace Engine {

struct Sprite {
    TexturePtr texture;
    Rect rect;                   // in texture pixels, origin bottom-left
    Vector2 pivot{0.5f, 0.5f};   // normalised within rect
    float pixelsPerUnit = 100;
    std::string name;

    // A sprite over the whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Engine
