/*
 * Builds sprites: FromTexture measures the texture, taking null as 0 x 0, and passes a rectangle
 * over all of it to Create.
 */
#include "engine/render/sprite.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The name must be read before the next line moves the texture away.
    s->name = texture ? texture->name : std::string();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture) {
    Rect rect{0, 0, static_cast<float>(texture ? texture->Width() : 0), static_cast<float>(texture ? texture->Height() : 0)};
    return Create(std::move(texture), rect);
}

}  // namespace Engine
