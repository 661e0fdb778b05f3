// Drawn widgets: images (sprites), raw images (textures with a uv rectangle) and the shared
// Graphic base (colour with alpha, raycast target, the tint a button's state applies).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_roles.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
public:
    Graphic() { AddRole(UiRole::Graphic); }
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by a Selectable's colour transition; multiplies color when drawn.
    Color stateTint = Color::White();

    RectTransform* rectTransform() const;
    // The size a layout gives this graphic when nothing else says (a sprite's pixel size...).
    virtual Vector2 PreferredSize() const { return {0, 0}; }

private:
    mutable Ref<RectTransform> rect_;  // found once: drawing and hit tests ask every frame
};

class Image : public Cloneable<Image, Graphic> {
public:
    Image() { AddRole(UiRole::Image); }
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    // Shown instead of sprite when set (a button's sprite-swap states).
    SpritePtr overrideSprite;
    bool preserveAspect = false;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom..
    bool fillClockwise = true;

    const SpritePtr& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    Vector2 PreferredSize() const override;
    void SetNativeSize();
};

class RawImage : public Cloneable<RawImage, Graphic> {
public:
    RawImage() { AddRole(UiRole::RawImage); }
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
    Vector2 PreferredSize() const override;
};

}  // namespace Engine
