/*
 * Finds a graphic's rectangle and works out the natural sizes of images, which layout reads as
 * preferred sizes.
 */
#include "engine/ui/graphic.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const {
    // The cached rectangle counts only while it sits on this same object; otherwise it is looked
    // up again.
    if (RectTransform* rt = rect_.Get(); rt != nullptr && &rt->GetGameObject() == &GetGameObject()) return rt;
    rect_ = GetComponent<RectTransform>();
    return rect_.Get();
}

Vector2 Image::PreferredSize() const {
    const SpritePtr& s = activeSprite();
    return s ? s->rect.size() : Vector2{0, 0};
}

void Image::SetNativeSize() {
    if (auto* rt = rectTransform(); rt && activeSprite()) {
        // Joined anchors make sizeDelta the actual size.
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = PreferredSize();
    }
}

Vector2 RawImage::PreferredSize() const {
    if (!texture) return {0, 0};
    return {texture->Width() * uvRect.width, texture->Height() * uvRect.height};
}

}  // namespace Engine
