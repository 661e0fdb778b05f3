/*
 * Computes each rectangle's geometry on demand and turns world positions, offsets and sizes back
 * into the plain anchor fields. The readers all go through Current(), which brings the ancestors
 * up to date first and then reuses or recomputes its own cached result. Setters only write fields;
 * the next read notices the difference by comparison, so there is nothing to notify. Version
 * numbers carry a change downwards: a recomputed parent gets a new version, which makes its
 * children's caches stale.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace Engine {

Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    // A zero scale has no inverse. This result sends every point to (-tx, -ty) and avoids dividing
    // by almost nothing.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, -tx, -ty};
    const float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation must send (tx, ty) back to the origin, so it is the old one passed through
    // the inverted 2x2 part and negated.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Applies scale first, then rotation, then translation. An exact zero angle skips the
// trigonometry.
Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
    if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
    const float rad = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

namespace {
// One counter serves all rectangles, so two computations don't share a version and a swapped
// parent cannot look unchanged. It is incremented before use, leaving 0 to mean "no parent".
std::uint64_t nextGeometryVersion = 0;
}

RectTransform* RectTransform::ParentRect() const {
    const GameObject* parentObject = GetGameObject().Parent();
    ParentLink& link = parentLink_;
    // A rectangle found on the parent object itself stays right while that object is the parent
    // and the rectangle lives; one found further up is looked for again (rare: UI objects all
    // carry rectangles).
    if (link.object == parentObject && parentObject != nullptr && link.direct && link.rect) return link.rect.Get();
    link.object = parentObject;
    link.direct = false;
    link.rect = nullptr;
    for (const GameObject* p = parentObject; p != nullptr; p = p->Parent())
        if (auto* rt = p->GetComponent<RectTransform>()) {
            link.rect = rt;
            link.direct = p == parentObject;
            return rt;
        }
    return nullptr;
}

const RectTransform::Geometry& RectTransform::Current() const {
    const RectTransform* parent = ParentRect();
    const Geometry* parentGeometry = parent ? &parent->Current() : nullptr;
    int screenWidth = 0, screenHeight = 0;
    // The screen size is read only by a root that depends on it. For others it stays 0, so a
    // resize reaches them through their parent's version.
    if (parent == nullptr && !hasRootRect_)
        if (const World* w = GetGameObject().GetWorld()) screenWidth = w->screen.width, screenHeight = w->screen.height;
    Geometry& g = geometry_;
    const Vector2 scale{localScale.x, localScale.y};
    if (g.valid && g.parent == parent && g.parentVersion == (parentGeometry ? parentGeometry->version : 0) &&
        g.anchoredPosition == anchoredPosition && g.sizeDelta == sizeDelta && g.anchorMin == anchorMin &&
        g.anchorMax == anchorMax && g.pivot == pivot && g.scale == scale && g.rotation == localRotationZ &&
        g.hasRootRect == hasRootRect_ && g.rootRect == rootRect_ && g.screenWidth == screenWidth &&
        g.screenHeight == screenHeight)
        return g;

    // Snapshot of every input compared above. A new field that affects geometry must be added to
    // both the comparison and this block, or stale results will be returned.
    g.valid = true;
    g.parent = parent;
    g.parentVersion = parentGeometry ? parentGeometry->version : 0;
    g.anchorMin = anchorMin, g.anchorMax = anchorMax, g.pivot = pivot;
    g.anchoredPosition = anchoredPosition, g.sizeDelta = sizeDelta, g.scale = scale;
    g.rotation = localRotationZ;
    g.hasRootRect = hasRootRect_, g.rootRect = rootRect_;
    g.screenWidth = screenWidth, g.screenHeight = screenHeight;
    g.version = ++nextGeometryVersion;

    // A root without a canvas placement spans the screen, origin at the bottom-left.
    const Rect p = parentGeometry ? parentGeometry->rect
                                  : Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    // With a root rect, sizeDelta is the whole size and anchors are ignored. Otherwise it adds to
    // the anchor box: parent width 800, anchors 0.25 to 0.75 and sizeDelta 20 give 400 + 20 = 420,
    // and a pivot of 0.5 puts the left edge at -210.
    Vector2 size = sizeDelta;
    if (!hasRootRect_) {
        size.x += p.width * (anchorMax.x - anchorMin.x);
        size.y += p.height * (anchorMax.y - anchorMin.y);
    }
    g.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (hasRootRect_) {
        g.localPosition = {rootRect_.x + rootRect_.width * pivot.x, rootRect_.y + rootRect_.height * pivot.y};
    } else {
        const Vector2 amin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
        const Vector2 amax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
        const Vector2 reference{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
        g.localPosition = reference + anchoredPosition;
    }
    g.local = Affine2::TRS(g.localPosition, localRotationZ, scale);
    g.world = parentGeometry ? parentGeometry->world * g.local : g.local;
    return g;
}

Rect RectTransform::ParentLocalRect() const {
    if (const RectTransform* parent = ParentRect()) return parent->rect();
    if (World* w = GetGameObject().GetWorld())
        return {0, 0, static_cast<float>(w->screen.width), static_cast<float>(w->screen.height)};
    return {0, 0, 0, 0};
}

Rect RectTransform::rect() const { return Current().rect; }

Vector2 RectTransform::localPosition() const { return Current().localPosition; }

// Local position is a reference point plus anchoredPosition, so shifting the latter by the
// difference is enough: from 30 to 50 adds 20, whatever the anchors are.
void RectTransform::SetLocalPosition(Vector2 local) { anchoredPosition += local - localPosition(); }

Affine2 RectTransform::LocalMatrix() const { return Current().local; }

Affine2 RectTransform::WorldMatrix() const { return Current().world; }

void RectTransform::SetPosition(Vector2 world) {
    const RectTransform* parent = ParentRect();
    const Vector2 local = parent ? parent->WorldToLocal(world) : world;
    SetLocalPosition(local);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Affine2 m = WorldMatrix();
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

// Takes the extremes of all four corners because rotation can make any of them outermost. A 100 by
// 100 square turned 45 degrees gives bounds about 141 wide.
Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Lengths carry no sign, so a mirrored axis with scale -2 reports 2.
Vector2 RectTransform::LossyScale() const {
    const Affine2 m = WorldMatrix();
    return {Vector2{m.a, m.b}.Length(), Vector2{m.c, m.d}.Length()};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1, 1} - pivot);
}

// Inverse of offsetMin and offsetMax; the size must be set first because the position uses it.
// Offsets -40 and 60 with pivot 0.5 give size 100 and position -40 + 50 = 10.
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
}

// Subtracts the part the anchors already supply. With a parent 800 wide, anchors 0 to 1 and a
// wanted width of 300, sizeDelta.x becomes -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const Rect p = ParentLocalRect();
    if (axis == Axis::Horizontal)
        sizeDelta.x = value - p.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = value - p.height * (anchorMax.y - anchorMin.y);
}

}  // namespace Engine
