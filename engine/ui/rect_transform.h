// UI rectangles. Every UI object carries a RectTransform: anchors (a box in the parent's rect,
// normalised), a pivot (normalised in its own rect), an anchored position (pivot offset from
// the anchor reference point), a size delta (size beyond the anchor box), scale and rotation
// about z. World space is screen pixels with the origin at the bottom-left, y up; a root canvas
// maps its reference resolution into it. Geometry is computed on demand from the parents, so a
// value read right after a change is already right.
//
// The fields are plain values the games write directly, so the derived geometry (rect, local
// and world matrices) is cached with a check instead of setter-driven dirty flags: a cached
// value is reused while this rectangle's fields, its parent rectangle (and that one's own cache
// version) and, for a root, the screen are what they were when it was computed. Reading a world
// matrix then costs a comparison per ancestor instead of a matrix product and a component scan
// per ancestor.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_roles.h"

namespace Engine {

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
    static Affine2 TRS(Vector2 t, float degrees, Vector2 s);
};

class RectTransform : public Cloneable<RectTransform> {
public:
    RectTransform() { AddRole(UiRole::Rect); }
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};
    float localRotationZ = 0;  // degrees, counter-clockwise

    // The nearest ancestor's RectTransform, or none for a root.
    RectTransform* ParentRect() const;
    // This rectangle in its own local space: the pivot is the origin.
    Rect rect() const;
    // Local space -> parent local space, and local -> world.
    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    // The pivot's world position.
    Vector2 position() const { return WorldMatrix().Apply({0, 0}); }
    void SetPosition(Vector2 world);
    // Position of the pivot in the parent's local space.
    Vector2 localPosition() const;
    void SetLocalPosition(Vector2 local);
    // Bottom-left, top-left, top-right, bottom-right in world space.
    std::array<Vector2, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    Vector2 WorldToLocal(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vector2 LocalToWorld(Vector2 local) const { return WorldMatrix().Apply(local); }
    bool ContainsWorldPoint(Vector2 world) const { return rect().Contains(WorldToLocal(world)); }
    // World scale along x and y (lengths of the transformed unit axes).
    Vector2 LossyScale() const;

    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();
    Vector2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
    Vector2 offsetMax() const;  // upper-right corner relative to the upper-right anchor
    void SetOffsets(Vector2 min, Vector2 max);
    enum class Axis { Horizontal, Vertical };
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    Vector2 size() const { return rect().size(); }

    // Root canvases place themselves in screen space through this override.
    void SetRootRect(Rect screenRect) { rootRect_ = screenRect, hasRootRect_ = true; }

private:
    struct Geometry {
        Geometry() = default;
        Geometry(const Geometry&) {}  // a copy is somewhere else: it computes its own
        Geometry& operator=(const Geometry&) { valid = false; return *this; }
        bool valid = false;
        // inputs
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
        float rotation = 0;
        Rect rootRect;
        bool hasRootRect = false;
        const RectTransform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        int screenWidth = 0, screenHeight = 0;
        // outputs
        std::uint64_t version = 0;
        Rect rect;
        Vector2 localPosition;
        Affine2 local, world;
    };
    // The nearest ancestor's rectangle, remembered while the parent object and it stay the same.
    struct ParentLink {
        ParentLink() = default;
        ParentLink(const ParentLink&) {}
        ParentLink& operator=(const ParentLink&) { object = nullptr; return *this; }
        const GameObject* object = nullptr;  // the parent object it was found from
        Ref<RectTransform> rect;
        bool direct = false;  // found on the parent object itself
    };
    const Geometry& Current() const;
    Rect ParentLocalRect() const;
    Rect rootRect_;
    bool hasRootRect_ = false;
    mutable Geometry geometry_;
    mutable ParentLink parentLink_;
};

}  // namespace Engine
