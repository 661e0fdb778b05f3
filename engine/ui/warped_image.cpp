/*
 * Fits a picture to four free corners and turns it into a triangle grid for the draw list.
 * SetCornersInParent stores the corners relative to their bounding box and moves the rectangle
 * onto that box; AppendWarpedImage later takes them through the world matrix to the screen, builds
 * a homography there and places each grid vertex with it.
 */
#include "engine/ui/warped_image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/homography.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void WarpedImage::SetCornersInParent(const std::array<Vector2, 4>& inParent) {
    float x0 = inParent[0].x, y0 = inParent[0].y, x1 = x0, y1 = y0;
    for (const Vector2 p : inParent) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        // With no rectangle to move there is no shift to take out, so the corners are kept as
        // given.
        corners = inParent;
        return;
    }
    // Anchored at the parent's own origin (its pivot), pivot at the box's lower-left corner: the
    // local space is the parent's, shifted by the box's corner.
    Vector2 parentPivot{0.5f, 0.5f};
    if (GameObject* parent = GetGameObject().Parent())
        if (auto* prt = parent->GetComponent<RectTransform>()) parentPivot = prt->pivot;
    // With both anchors on one point, sizeDelta below is the box's full size.
    rt->anchorMin = rt->anchorMax = parentPivot;
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x0, y0};
    rt->sizeDelta = {x1 - x0, y1 - y0};
    // With the box's lower-left at (10, 20), a corner at (110, 20) is stored as (100, 0).
    for (size_t i = 0; i < 4; ++i) corners[i] = inParent[i] - Vector2{x0, y0};
}

void AppendWarpedImage(DrawList& out, const WarpedImage& image, const UIVisit& visit) {
    const RectTransform* rt = image.rectTransform();
    if (rt == nullptr) return;
    Color c = image.color * image.stateTint;
    c.a *= visit.alpha;
    if (c.a <= 0) return;
    const Affine2 world = rt->WorldMatrix();
    std::array<Vector2, 4> screen;
    for (size_t i = 0; i < 4; ++i) screen[i] = world.Apply(image.corners[i]);
    // The homography is taken in screen space: a mirrored parent turns the corners' order, and
    // the quad must still be recognised as the same picture.
    std::optional<Homography> h = Homography::SquareToQuad(screen);
    // Swapping left and right corners reverses the winding, which gives a mirrored quad a second
    // chance; if this fails too, nothing is drawn.
    if (!h) h = Homography::SquareToQuad({screen[1], screen[0], screen[3], screen[2]});
    if (!h) return;
    const bool mirrored = !Homography::SquareToQuad(screen).has_value();
    Texture* tex = image.texture.get();
    // The command holds a raw pointer, so the list keeps its own reference to the texture.
    if (tex) out.keepAlive.push_back(image.texture);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Mesh;
    cmd.texture = tex;
    cmd.filter = tex ? tex->filterMode : FilterMode::Bilinear;
    cmd.clip = visit.clip;
    cmd.firstIndex = static_cast<int>(out.indices.size());
    const int n = std::clamp(image.subdivisions, 1, 32);
    const int base = static_cast<int>(out.vertices.size());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(j) / static_cast<float>(n);
            const Vector2 p = h->Apply({u, v});
            // Flipping u undoes the corner swap, so the picture's left edge still lands on its own
            // corners.
            out.vertices.push_back({p, {mirrored ? 1 - u : u, v}, c});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The corners of one cell: b is next to a, d and e are one row of n + 1 vertices
            // further on. With n = 8 and base 0, cell i = 2, j = 1 uses 11, 12, 20 and 21.
            const int a = base + j * (n + 1) + i, b = a + 1, d = a + (n + 1), e = d + 1;
            out.indices.insert(out.indices.end(), {a, b, e, a, e, d});
        }
    cmd.indexCount = static_cast<int>(out.indices.size()) - cmd.firstIndex;
    out.commands.push_back(cmd);
}

}  // namespace Engine
