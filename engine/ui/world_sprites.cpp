/*
 * Turns the enabled cameras and sprites of a world into two draw lists. OnEnable and OnDisable
 * keep bare pointers to both kinds in one per-world system, made on first use; each frame
 * BuildWorldDrawLists sorts copies of them and runs DrawCamera once per camera. That combines the
 * camera's matrix with the object's chain of Transform2D matrices, drops what is hidden or off
 * screen, and hands four screen corners to AddQuad.
 */
#include "engine/ui/world_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"

namespace Engine {
namespace {

// The enabled cameras and sprites of a world, in the order they were enabled.
class WorldSpriteList final : public WorldSystem {
public:
    static WorldSpriteList& Of(World& world) {
        if (auto* r = world.GetSystem<WorldSpriteList>()) return *r;
        return world.AddSystem<WorldSpriteList>();
    }
    SystemPhase Phase() const override { return SystemPhase::Camera; }
    std::vector<Camera2D*> cameras;
    struct Entry {
        SpriteRenderer* renderer;
        // Taken from a counter that only grows, so a sprite disabled and enabled again draws over
        // others of the same sortingOrder.
        std::uint64_t order;
    };
    std::vector<Entry> sprites;
    std::uint64_t nextOrder = 0;
};

}  // namespace

Transform2D* Transform2D::Parent() const {
    for (GameObject* p = GetGameObject().Parent(); p != nullptr; p = p->Parent())
        if (auto* t = p->GetComponent<Transform2D>()) return t;
    return nullptr;
}

Affine2 Transform2D::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each ancestor multiplies from the left, so a point passes through the object's own matrix
    // first and the topmost one last. Unrotated, local x 1 under a parent at x 10 with scale 2
    // lands at 10 + 1 * 2 = 12.
    for (const Transform2D* p = Parent(); p != nullptr; p = p->Parent()) m = p->LocalMatrix() * m;
    return m;
}

void Transform2D::SetPosition(Vector2 world) {
    const Transform2D* parent = Parent();
    localPosition = parent ? parent->WorldMatrix().Inverse().Apply(world) : world;
}

Vector2 SpriteRenderer::DrawSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (!sprite || sprite->pixelsPerUnit <= 0) return {1, 1};
    return sprite->rect.size() / sprite->pixelsPerUnit;
}

float Camera2D::PixelsPerUnit(const World& world) const {
    // Zero or negative settings count as 1, which keeps the division valid. A screen 1920 high
    // with viewHeight 10 and zoom 2 gives 1920 / 10 * 2 = 384.
    const float height = viewHeight > 0 ? viewHeight : 1;
    return static_cast<float>(world.screen.height) / height * (zoom > 0 ? zoom : 1);
}

Affine2 Camera2D::WorldToScreen(const World& world) const {
    const float s = PixelsPerUnit(world);
    const Vector2 centre{world.screen.width / 2.0f, world.screen.height / 2.0f};
    return {s, 0, 0, s, centre.x - position.x * s, centre.y - position.y * s};
}

Vector2 Camera2D::ScreenToWorld(const World& world, Vector2 screen) const {
    return WorldToScreen(world).Inverse().Apply(screen);
}

namespace {

void AddQuad(DrawList& out, Texture* texture, FilterMode filter, const Vector2 (&corners)[4], const Vector2 (&uv)[4],
             Color color) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Mesh;
    cmd.texture = texture;
    cmd.filter = filter;
    cmd.firstIndex = static_cast<int>(out.indices.size());
    cmd.indexCount = 6;
    cmd.color = color;
    const int base = static_cast<int>(out.vertices.size());
    for (int i = 0; i < 4; ++i) out.vertices.push_back({corners[i], uv[i], color});
    // The corners must run round the edge of the quad, as both triangles share the diagonal 0-2.
    // Indices count from the start of the shared vertex list: a second quad has base 4 and adds 4,
    // 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
    // One command a quad: the front end copies upright quads as rectangles and batches the rest.
    out.commands.push_back(cmd);
}

void DrawCamera(World& world, const Camera2D& camera, std::vector<WorldSpriteList::Entry>& sprites, DrawList& out) {
    const Affine2 toScreen = camera.WorldToScreen(world);
    const Rect screen{0, 0, static_cast<float>(world.screen.width), static_cast<float>(world.screen.height)};
    // Cameras of a layer share one list, so a visible background also covers what cameras of lower
    // depth drew before it.
    if (camera.layer == Camera2D::Layer::BeneathCanvases && camera.background.a > 0) {
        const Vector2 corners[4] = {{0, 0}, {0, screen.height}, {screen.width, screen.height}, {screen.width, 0}};
        const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        AddQuad(out, nullptr, FilterMode::Bilinear, corners, uv, camera.background);
    }
    for (const auto& entry : sprites) {
        const SpriteRenderer& r = *entry.renderer;
        if (r.color.a <= 0) continue;
        const GameObject& object = r.GetGameObject();
        // The range test comes before the shift because shifting a 32-bit value by a negative
        // count, or by 32 or more, is undefined.
        if (object.layer < 0 || object.layer >= 32 || (camera.cullingMask & (1u << object.layer)) == 0) continue;
        const auto* t = object.GetComponent<Transform2D>();
        const Affine2 m = toScreen * (t ? t->WorldMatrix() : Affine2{});
        const Vector2 size = r.DrawSize();
        const Vector2 pivot = r.sprite ? r.sprite->pivot : Vector2{0.5f, 0.5f};
        // Puts the pivot at the local origin: size 2 by 1 with pivot {0.5, 0} spans x -1 to 1 and
        // y 0 to 1.
        const Rect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        const Vector2 corners[4] = {m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMin(), local.yMax()}),
                                    m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMax(), local.yMin()})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const auto& c : corners) x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        if (x1 < screen.xMin() || x0 > screen.xMax() || y1 < screen.yMin() || y0 > screen.yMax()) continue;
        Texture* texture = r.sprite && r.sprite->texture ? r.sprite->texture.get() : nullptr;
        float u0 = 0, u1 = 1, v0 = 1, v1 = 0;  // v down from the top row
        if (texture != nullptr && texture->Width() > 0 && texture->Height() > 0) {
            const Rect& px = r.sprite->rect;
            u0 = px.xMin() / static_cast<float>(texture->Width());
            u1 = px.xMax() / static_cast<float>(texture->Width());
            // The sprite's rectangle counts y up from the bottom while v counts down, hence the 1
            // minus. In a texture 200 high, y 0 to 50 becomes v 1 to 0.75.
            v0 = 1 - px.yMin() / static_cast<float>(texture->Height());
            v1 = 1 - px.yMax() / static_cast<float>(texture->Height());
            // The command holds only a bare texture pointer; this reference keeps the texture
            // alive if the sprite goes away before the list is drawn.
            out.keepAlive.push_back(r.sprite->texture);
        }
        // Swaps only texture coordinates, so the picture mirrors inside an unmoved rectangle, even
        // with an off-centre pivot.
        if (r.flipX) std::swap(u0, u1);
        if (r.flipY) std::swap(v0, v1);
        const Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        AddQuad(out, texture, texture ? texture->filterMode : FilterMode::Bilinear, corners, uv, r.color);
    }
}

}  // namespace

void BuildWorldDrawLists(World& world, DrawList& beneath, DrawList& above) {
    // Cleared before the early return, so a world without cameras yields empty lists instead of
    // the last frame's drawing.
    beneath.Clear();
    above.Clear();
    auto* list = world.GetSystem<WorldSpriteList>();
    if (list == nullptr || list->cameras.empty()) return;
    std::vector<Camera2D*> cameras = list->cameras;
    // A stable sort, so cameras of equal depth keep the order they were enabled in.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera2D* a, const Camera2D* b) { return a->depth < b->depth; });
    std::vector<WorldSpriteList::Entry> sprites = list->sprites;
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) {
        return a.renderer->sortingOrder != b.renderer->sortingOrder ? a.renderer->sortingOrder < b.renderer->sortingOrder
                                                                    : a.order < b.order;
    });
    for (const Camera2D* c : cameras)
        DrawCamera(world, *c, sprites, c->layer == Camera2D::Layer::BeneathCanvases ? beneath : above);
}

void Camera2D::OnEnable() { WorldSpriteList::Of(GetWorld()).cameras.push_back(this); }
void Camera2D::OnDisable() { std::erase(WorldSpriteList::Of(GetWorld()).cameras, this); }
void SpriteRenderer::OnEnable() {
    auto& list = WorldSpriteList::Of(GetWorld());
    list.sprites.push_back({this, list.nextOrder++});
}
void SpriteRenderer::OnDisable() {
    std::erase_if(WorldSpriteList::Of(GetWorld()).sprites, [&](const auto& e) { return e.renderer == this; });
}

}  // namespace Engine
