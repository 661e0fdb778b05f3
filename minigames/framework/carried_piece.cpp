/*
 * Pointer positions arrive as screen points, and each helper first carries its point into the
 * space where it is used: the zone's physics space for the drop test, the parent's local space for
 * placing the piece.
 */
#include "minigames/framework/carried_piece.h"

#include <algorithm>

namespace Rovanter {

bool ZoneHoldsCentre(const Engine::Collider2D& zone, const Engine::RectTransform& piece) {
    const Engine::Vector2 centre = piece.LocalToWorld(piece.rect().center());
    return zone.BoundsContain(zone.ScreenToPhysics(centre));
}

Engine::Vector2 ScreenToParentLocal(const Engine::RectTransform& rect, Engine::Vector2 screen) {
    const Engine::RectTransform* parent = rect.ParentRect();
    if (parent == nullptr) return screen;
    // The anchored position is measured from the anchor point, which is the parent's centre
    // for the centred anchors these pieces use.
    const Engine::Rect area = parent->rect();
    const Engine::Vector2 local = parent->WorldToLocal(screen);
    // A parent rect with x -200 and width 400 puts anchorMin.x 0 at -200, so a local x of -150
    // becomes 50; with anchorMin.x 0.5 it stays -150.
    const Engine::Vector2 anchor{area.x + area.width * rect.anchorMin.x, area.y + area.height * rect.anchorMin.y};
    return {local.x - anchor.x, local.y - anchor.y};
}

Engine::Routine GlideTo(Engine::Ref<Engine::RectTransform> rect, Engine::Vector2 target, float seconds) {
    if (!rect) co_return;
    const Engine::Vector2 from = rect->anchoredPosition;
    float t = 0;
    while (seconds > 0 && t < seconds) {
        co_await Engine::NextFrame{};
        // The rectangle may have been destroyed during the wait, so it is tested again before use.
        if (!rect) co_return;
        t += rect->Time().deltaTime;
        const float k = std::clamp(t / seconds, 0.0f, 1.0f);
        // Cubic ease-out: at half time k is 0.5 and ease is already 0.875.
        const float ease = 1 - (1 - k) * (1 - k) * (1 - k);
        rect->anchoredPosition = {from.x + (target.x - from.x) * ease, from.y + (target.y - from.y) * ease};
    }
    rect->anchoredPosition = target;
}

}  // namespace Rovanter
