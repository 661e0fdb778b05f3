/*
 * Walks the active objects under each root canvas and turns the visible graphics into triangles
 * and text commands. WalkGraphics hands each graphic to a visitor with the clip, alpha and touch
 * blocking gathered on the way down; BuildDrawList is one such visitor and picks an Add function
 * by the graphic's role. The Add functions append to the arrays of a shared DrawList, so the order
 * of the walk is the drawing order. Meshes go through MeshBuilder, which records the range of
 * indices its command owns.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/warped_image.h"

namespace Engine {
namespace {

// No value in `a` means unclipped. Rectangles that don't meet give an empty one, not a negative
// size: x ranges 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10, and the last max raises x1 to 20.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    const float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Clip, alpha and blocks are passed by value: a change made here reaches this object's graphics
// and descendants but not its siblings. The object's own graphics are visited before its children,
// so children draw on top.
void Walk(GameObject& o, std::optional<Rect> clip, float alpha, bool blocks, const std::function<void(const UIVisit&)>& visit) {
    if (!o.ActiveInHierarchy()) return;
    const Mask* mask = nullptr;
    // Groups are gathered in a pass of their own, so a group also applies to a graphic that comes
    // before it in the component list. The casts by role rely on a role being given only to
    // components of the matching type.
    for (const auto& c : o.Components()) {
        if (c->HasRole(UiRole::CanvasGroup) && c->IsEnabled()) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
        if (c->HasRole(UiRole::Mask) && mask == nullptr) mask = static_cast<const Mask*>(c.get());
    }
    const bool masking = mask && mask->IsActiveAndEnabled();
    for (const auto& c : o.Components()) {
        if (!c->HasRole(UiRole::Graphic) || !c->IsActiveAndEnabled()) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (masking && !mask->showMaskGraphic) {
            // An invisible mask graphic still takes touches.
            visit({g, clip, 0.0f, blocks});
            continue;
        }
        visit({g, clip, alpha, blocks});
    }
    // The clip narrows only after the object's own graphics were visited, so a mask cuts its
    // children and not its own image. Nested masks intersect.
    if (masking)
        if (auto* rt = o.GetComponent<RectTransform>()) clip = Intersect(clip, rt->WorldRect());
    for (size_t i = 0; i < o.Children().size(); ++i) Walk(*o.Children()[i], clip, alpha, blocks, visit);
}

// Texels count up from the bottom while v counts down from the top: y = 64 in a texture 256 high
// gives v = 0.75. Without a texture the size counts as 1, which keeps the division defined.
Vector2 SpriteUv(const Sprite& s, Vector2 texel) {
    const float w = s.texture ? static_cast<float>(s.texture->Width()) : 1.0f;
    const float h = s.texture ? static_cast<float>(s.texture->Height()) : 1.0f;
    return {texel.x / std::max(w, 1.0f), 1.0f - texel.y / std::max(h, 1.0f)};
}

// Appends one mesh to the shared list. The command describes a contiguous range of indices, so
// nothing else may add indices between the constructor and Finish. Indices count from the start of
// the list's vertices, not from the start of this mesh.
struct MeshBuilder {
    DrawList& out;
    DrawCommand cmd;
    int base = 0;
    MeshBuilder(DrawList& list, Texture* texture, FilterMode filter, const std::optional<Rect>& clip) : out(list) {
        cmd.kind = DrawCommand::Kind::Mesh;
        cmd.texture = texture;
        cmd.filter = filter;
        cmd.clip = clip;
        cmd.firstIndex = static_cast<int>(out.indices.size());
        base = static_cast<int>(out.vertices.size());
    }
    int Vertex(Vector2 p, Vector2 uv, Color c) {
        out.vertices.push_back({p, uv, c});
        return static_cast<int>(out.vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { out.indices.insert(out.indices.end(), {a, b, c}); }
    void Finish() {
        cmd.indexCount = static_cast<int>(out.indices.size()) - cmd.firstIndex;
        // A mesh that added no triangle, such as a sliced image whose pieces were all empty,
        // leaves no command.
        if (cmd.indexCount > 0) out.commands.push_back(cmd);
    }
};

// A quad of local rectangle `r` mapped to uv rectangle (u0,v0)-(u1,v1), v0 at the bottom.
void Quad(MeshBuilder& m, const Affine2& world, Rect r, Vector2 uvMin, Vector2 uvMax, Color c) {
    // uvMin and uvMax name corners, not an order of values: with v running down, uvMin.y is
    // usually the larger. The two triangles share the diagonal from a to d.
    int a = m.Vertex(world.Apply({r.xMin(), r.yMin()}), {uvMin.x, uvMin.y}, c);
    int b = m.Vertex(world.Apply({r.xMin(), r.yMax()}), {uvMin.x, uvMax.y}, c);
    int d = m.Vertex(world.Apply({r.xMax(), r.yMax()}), {uvMax.x, uvMax.y}, c);
    int e = m.Vertex(world.Apply({r.xMax(), r.yMin()}), {uvMax.x, uvMin.y}, c);
    m.Triangle(a, b, d);
    m.Triangle(a, d, e);
}

// Nine quads: corners keep their size (in canvas units, 100 pixels per unit as authored),
// edges stretch one way, the middle both; borders shrink together when the rect is too small.
void SlicedQuads(MeshBuilder& m, const Affine2& world, Rect r, const Sprite& s, Vector2 uvBL, Vector2 uvTR, Color c) {
    // At 200 pixels per unit this is 0.5, so a border of 20 pixels takes 10 canvas units.
    const float unit = 100.0f / std::max(s.pixelsPerUnit, 0.001f);
    float l = s.borderLeft * unit, rr = s.borderRight * unit, b = s.borderBottom * unit, t = s.borderTop * unit;
    // Example: borders of 30 and 30 in a width of 40 shrink by 2/3 to 20 each, which leaves
    // nothing for the middle column. Each axis shrinks on its own.
    const float sx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1;
    const float sy = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1;
    l *= sx, rr *= sx, b *= sy, t *= sy;
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    const float tw = s.rect.width > 0 ? s.rect.width : 1, th = s.rect.height > 0 ? s.rect.height : 1;
    // The texture cuts use the authored borders, not the shrunk ones, so a squeezed corner still
    // shows its whole part of the sprite.
    const float us[4] = {uvBL.x, uvBL.x + (uvTR.x - uvBL.x) * s.borderLeft / tw, uvTR.x - (uvTR.x - uvBL.x) * s.borderRight / tw, uvTR.x};
    const float vs[4] = {uvBL.y, uvBL.y + (uvTR.y - uvBL.y) * s.borderBottom / th, uvTR.y - (uvTR.y - uvBL.y) * s.borderTop / th, uvTR.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips columns and rows without extent, such as a side with no border.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(m, world, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]), {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
        }
}

Rect PreserveAspect(Rect r, Vector2 content) {
    if (content.x <= 0 || content.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio makes the content fit both ways, and the spare room is split evenly.
    // Example: 50 x 50 in a 200 x 100 rectangle scales by 2 to 100 x 100, placed 50 in from the
    // left.
    const float scale = std::min(r.width / content.x, r.height / content.y);
    const Vector2 size = content * scale;
    return {r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
}

void AddImage(DrawList& out, const Image& image, const UIVisit& v) {
    const RectTransform* rt = image.rectTransform();
    if (rt == nullptr) return;
    const SpritePtr& sprite = image.activeSprite();
    Color c = image.color * image.stateTint;
    c.a *= v.alpha;
    // Leaves before the texture is kept and the mesh begun, so an invisible image adds nothing to
    // the list.
    if (c.a <= 0) return;
    Rect r = rt->rect();
    if (image.preserveAspect && sprite) r = PreserveAspect(r, sprite->rect.size());
    Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    // The command holds only a plain pointer; this shared one keeps the texture alive for it.
    if (tex) out.keepAlive.push_back(sprite->texture);
    MeshBuilder m(out, tex, tex ? tex->filterMode : FilterMode::Bilinear, v.clip);
    const Affine2 world = rt->WorldMatrix();
    // uv corners of the sprite, bottom-left and top-right, in the v-down convention.
    Vector2 uvBL{0, 1}, uvTR{1, 0};
    if (sprite) {
        uvBL = SpriteUv(*sprite, {sprite->rect.xMin(), sprite->rect.yMin()});
        uvTR = SpriteUv(*sprite, {sprite->rect.xMax(), sprite->rect.yMax()});
    }
    const float fill = Mathf::Clamp01(image.fillAmount);
    // A sliced image without a border falls through to the plain quad, as does a filled one that
    // is full. fillAmount has no effect on the other types.
    if (image.type == Image::Type::Sliced && sprite && sprite->HasBorder()) {
        SlicedQuads(m, world, r, *sprite, uvBL, uvTR, c);
    } else if (image.type != Image::Type::Filled || fill >= 1) {
        Quad(m, world, r, uvBL, uvTR, c);
    } else if (image.fillMethod == Image::FillMethod::Horizontal) {
        // Cuts the rectangle and the uv range by the same share, so the picture is uncovered
        // rather than squeezed. With width 200 and fill 0.25, origin 0 shows the left 50 units
        // with the first quarter of u; origin 1 starts at 150 with the last quarter.
        Rect part = r;
        part.width = r.width * fill;
        Vector2 uv0 = uvBL, uv1{uvBL.x + (uvTR.x - uvBL.x) * fill, uvTR.y};
        if (image.fillOrigin == 1) {
            part.x = r.xMax() - part.width;
            uv0.x = uvTR.x - (uvTR.x - uvBL.x) * fill;
            uv1.x = uvTR.x;
        }
        Quad(m, world, part, uv0, uv1, c);
    } else if (image.fillMethod == Image::FillMethod::Vertical) {
        // The same cut upwards: origin 0 keeps the bottom part, origin 1 the top. With height 80
        // and fill 0.75, origin 1 starts 20 above the bottom.
        Rect part = r;
        part.height = r.height * fill;
        Vector2 uv0 = uvBL, uv1{uvTR.x, uvBL.y + (uvTR.y - uvBL.y) * fill};
        if (image.fillOrigin == 1) {
            part.y = r.yMax() - part.height;
            uv0.y = uvTR.y - (uvTR.y - uvBL.y) * fill;
            uv1.y = uvTR.y;
        }
        Quad(m, world, part, uv0, uv1, c);
    } else {
        // Radial: a fan from the centre, starting at the origin side, sweeping `fill` of a turn.
        const Vector2 centre = r.center();
        // Maps a local point to uv by its share of the rectangle, so the fan shows the sprite
        // exactly where a full quad would.
        auto uvAt = [&](Vector2 p) {
            const float tx = r.width > 0 ? (p.x - r.x) / r.width : 0, ty = r.height > 0 ? (p.y - r.y) / r.height : 0;
            return Vector2{uvBL.x + (uvTR.x - uvBL.x) * tx, uvBL.y + (uvTR.y - uvBL.y) * ty};
        };
        auto edge = [&](float radians) {
            const Vector2 dir{std::cos(radians), std::sin(radians)};
            const float sx = std::fabs(dir.x) > 1e-6f ? (r.width / 2) / std::fabs(dir.x) : 1e9f;
            const float sy = std::fabs(dir.y) > 1e-6f ? (r.height / 2) / std::fabs(dir.y) : 1e9f;
            return centre + dir * std::min(sx, sy);
        };
        // Origin 0 starts at the bottom (-90 degrees), 1 at the right, 2 at the top and 3 at the
        // left. Angles grow counterclockwise with y up, so a clockwise sweep is negative.
        const float start = (-90.0f + 90.0f * static_cast<float>(image.fillOrigin)) * Mathf::Deg2Rad;
        const float sweep = fill * 2 * Mathf::PI * (image.fillClockwise ? -1.0f : 1.0f);
        // A quarter fill gets 16 steps; a tiny one still gets two.
        const int steps = std::max(2, static_cast<int>(64 * fill));
        const int centreIndex = m.Vertex(world.Apply(centre), uvAt(centre), c);
        int previous = -1;
        // Runs to `steps` inclusive: one more rim point than triangles, since the first point has
        // no previous one to join.
        for (int i = 0; i <= steps; ++i) {
            const Vector2 p = edge(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
            const int index = m.Vertex(world.Apply(p), uvAt(p), c);
            if (previous >= 0) m.Triangle(centreIndex, previous, index);
            previous = index;
        }
    }
    m.Finish();
}

void AddRawImage(DrawList& out, const RawImage& image, const UIVisit& v) {
    const RectTransform* rt = image.rectTransform();
    if (rt == nullptr) return;
    Color c = image.color * image.stateTint;
    c.a *= v.alpha;
    if (c.a <= 0) return;
    Texture* tex = image.texture.get();
    if (tex) out.keepAlive.push_back(image.texture);
    MeshBuilder m(out, tex, tex ? tex->filterMode : FilterMode::Bilinear, v.clip);
    // The full rectangle from 0 to 1 gives the corners (0, 1) and (1, 0), the same as an image
    // without a sprite. Values outside that range pass through unclamped.
    const Rect& uv = image.uvRect;
    // uvRect has v up from the bottom; drawing wants v down from the top.
    Quad(m, rt->WorldMatrix(), rt->rect(), {uv.xMin(), 1 - uv.yMin()}, {uv.xMax(), 1 - uv.yMax()}, c);
    m.Finish();
}

void AddText(DrawList& out, const Text& text, const UIVisit& v) {
    const RectTransform* rt = text.rectTransform();
    if (rt == nullptr || text.text.empty()) return;
    // Text is not turned into triangles here. The command points at the Text itself, which
    // keepAlive does not cover, so the list must be drawn while the component still exists.
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = &text;
    cmd.matrix = rt->WorldMatrix();
    cmd.localRect = rt->rect();
    cmd.color = text.color * text.stateTint;
    cmd.color.a *= v.alpha;
    cmd.clip = v.clip;
    if (cmd.color.a > 0) out.commands.push_back(cmd);
}

}  // namespace

void WalkGraphics(World& world, const std::function<void(const UIVisit&)>& visit) {
    // A nested canvas is visited in its place under its root, and its own sortingOrder plays no
    // part.
    for (Canvas* canvas : RootCanvasesInOrder(world)) {
        GameObject& root = canvas->GetGameObject();
        float alpha = 1;
        bool blocks = true;
        // Groups above a root canvas still apply to it.
        if (root.Parent()) {
            // Starts at the parent because Walk applies the root's own groups itself; starting at
            // the root would count them twice.
            alpha = CanvasGroup::EffectiveAlpha(*root.Parent());
            blocks = CanvasGroup::EffectiveBlocksRaycasts(*root.Parent());
        }
        Walk(root, std::nullopt, alpha, blocks, visit);
    }
}

void BuildDrawList(World& world, DrawList& out) {
    out.Clear();
    WalkGraphics(world, [&](const UIVisit& v) {
        // Also drops the graphic of a mask with showMaskGraphic off, which Walk reports with alpha
        // 0 so that hit testing still sees it.
        if (v.alpha <= 0) return;
        if (v.graphic->HasRole(UiRole::Image))
            AddImage(out, static_cast<const Image&>(*v.graphic), v);
        else if (v.graphic->HasRole(UiRole::RawImage))
            AddRawImage(out, static_cast<const RawImage&>(*v.graphic), v);
        else if (v.graphic->HasRole(UiRole::Text))
            AddText(out, static_cast<const Text&>(*v.graphic), v);
        else if (auto* warped = dynamic_cast<const WarpedImage*>(v.graphic))
            AppendWarpedImage(out, *warped, v);
    });
}

}  // namespace Engine
