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
    // Nine-slice borders in texture pixels (left, bottom, right, top): a sliced image keeps the
    // corners at their size and stretches the middle.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }

    // A sprite over the whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Engine
