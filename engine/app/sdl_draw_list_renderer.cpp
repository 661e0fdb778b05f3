/*
 * Turns a draw list into SDL calls while keeping its painting order. Draw converts the vertices to
 * output pixels once, then walks the commands: text goes to DrawText, simple quads to
 * DrawQuickQuad, and the rest grows batch_, a run of the list's own index array. Whatever draws by
 * another route, or changes the clip, calls Flush first, so pending triangles land beneath what
 * follows and under their own clip. Draw resets the batch, the clip and the counters, so nothing
 * of them carries over between lists.
 */
#include "engine/app/sdl_draw_list_renderer.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {
namespace {
// Clamped before rounding, so values outside 0 to 1 cannot wrap around the byte: 1.2 gives 255,
// and 0.5 gives 127.5, rounded up to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_Rect Intersect(SDL_Rect a, SDL_Rect b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
    return out;
}
}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), textures_(renderer), texts_(renderer, fonts) {}

void SdlDrawListRenderer::Draw(const DrawList& list, const Letterbox& box) {
    stats_ = {};
    indices_ = &list.indices;
    clipSet_ = false;
    batch_ = {};
    vertices_.resize(list.vertices.size());
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        const UIVertex& v = list.vertices[i];
        const Vector2 p = box.ToOutput(v.position);
        vertices_[i] = {{p.x, p.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    for (const DrawCommand& cmd : list.commands) {
        SetClip(cmd.clip, box);
        if (cmd.kind == DrawCommand::Kind::Text) {
            DrawText(cmd, box);
            continue;
        }
        UploadedTexture* texture = cmd.texture ? textures_.Get(*cmd.texture) : nullptr;
        // A texture that cannot be had skips its mesh; a null texture further on would draw it as
        // a plain coloured shape.
        if (cmd.texture && texture == nullptr) continue;
        // A batch must be one unbroken slice of indices with one texture: one that starts at 12
        // and holds 6 can only grow by a command starting at 18.
        if (batch_.indexCount > 0 && (batch_.texture != texture || batch_.firstIndex + batch_.indexCount != cmd.firstIndex)) Flush();
        if (DrawQuickQuad(list, cmd, texture, cmd.texture)) continue;
        if (batch_.indexCount == 0) batch_ = {texture, cmd.firstIndex, 0};
        batch_.indexCount += cmd.indexCount;
    }
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.EndFrame();
}

void SdlDrawListRenderer::SetClip(const std::optional<Rect>& clip, const Letterbox& box) {
    if (clipSet_ && clip == lastClip_) return;  // most commands share their clip with the previous one
    lastClip_ = clip;
    // Nothing is drawn in the bars around the phone screen, clipped or not.
    const Rect view = box.Viewport();
    SDL_Rect rect{static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)),
                  static_cast<int>(std::lround(view.width)), static_cast<int>(std::lround(view.height))};
    if (clip) {
        const Rect r = box.ToOutput(*clip);
        // Edges are rounded rather than the width, so neighbours meet: x 10.4 and width 10.4 give
        // edges 10 and 21, and a clip starting at 20.8 also begins at 21.
        const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
        const int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
        rect = Intersect(rect, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    // Different clips can round to the same pixels; returning here keeps the batch whole.
    if (clipSet_ && SameRect(rect, clip_)) return;
    Flush();
    clip_ = rect;
    clipSet_ = true;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

// SDL stores the tint in the texture, where it outlasts the draw, so t.modulation mirrors it and
// repeats are skipped. Opaque red packs to 0xFF0000FF. Changing the tint elsewhere would leave the
// mirror wrong.
void SdlDrawListRenderer::Modulate(UploadedTexture& t, SDL_Color c) {
    const std::uint32_t packed = (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
    if (packed == t.modulation) return;
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    t.modulation = packed;
}

// True means the quad is drawn. False leaves the pending batch untouched, so Draw can still add
// the quad to it; hence Flush waits until the tests have passed.
bool SdlDrawListRenderer::DrawQuickQuad(const DrawList& list, const DrawCommand& cmd, UploadedTexture* texture, const Texture* source) {
    if (cmd.indexCount != 6) return false;
    const int* idx = &list.indices[static_cast<size_t>(cmd.firstIndex)];
    // Quads come as (a, b, d) (a, d, e): corners a, b, d, e around the rectangle.
    const SDL_Vertex& a = vertices_[static_cast<size_t>(idx[0])];
    const SDL_Vertex& b = vertices_[static_cast<size_t>(idx[1])];
    const SDL_Vertex& d = vertices_[static_cast<size_t>(idx[2])];
    const SDL_Vertex& e = vertices_[static_cast<size_t>(idx[5])];
    if (idx[3] != idx[0] || idx[4] != idx[2]) return false;
    const bool upright = Near(a.position.x, b.position.x) && Near(d.position.x, e.position.x) &&
                         Near(a.position.y, e.position.y) && Near(b.position.y, d.position.y);
    if (!upright || !SameColor(a.color, b.color) || !SameColor(a.color, d.color) || !SameColor(a.color, e.color)) return false;
    const SDL_FRect dst{std::min(a.position.x, d.position.x), std::min(a.position.y, d.position.y),
                        std::fabs(d.position.x - a.position.x), std::fabs(d.position.y - a.position.y)};
    if (texture == nullptr) {
        Flush();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, a.color.r, a.color.g, a.color.b, a.color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++stats_.fillCalls;
        return true;
    }
    // uv of the output's top-left and bottom-right corners; the source rectangle must fall on
    // whole texels, since SDL_RenderCopy takes integer ones.
    const bool aLeft = a.position.x <= d.position.x, aTop = a.position.y <= d.position.y;
    // If a is on the right with u = 0 and d on the left with u = 1, uLeft is 1 and uRight 0, which
    // asks for a horizontal flip below.
    const float uLeft = aLeft ? a.tex_coord.x : d.tex_coord.x, uRight = aLeft ? d.tex_coord.x : a.tex_coord.x;
    const float vTop = aTop ? a.tex_coord.y : d.tex_coord.y, vBottom = aTop ? d.tex_coord.y : a.tex_coord.y;
    const float w = static_cast<float>(source->Width()), h = static_cast<float>(source->Height());
    // In a texture 64 wide, u from 0.25 to 0.75 gives 16 and 32, which are whole; u from 0.3 gives
    // 19.2 and falls back to triangles.
    const float sx = std::min(uLeft, uRight) * w, sy = std::min(vTop, vBottom) * h;
    const float sw = std::fabs(uRight - uLeft) * w, sh = std::fabs(vBottom - vTop) * h;
    auto whole = [](float v) { return Near(v, std::round(v)); };
    if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || sw < 1 || sh < 1) return false;
    if (sx < -0.5f || sy < -0.5f || sx + sw > w + 0.5f || sy + sh > h + 0.5f) return false;  // repeats need triangles
    Flush();
    const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)), static_cast<int>(std::lround(sw)),
                       static_cast<int>(std::lround(sh))};
    const int flip = (uLeft > uRight ? SDL_FLIP_HORIZONTAL : 0) | (vTop > vBottom ? SDL_FLIP_VERTICAL : 0);
    Modulate(*texture, a.color);
    if (flip == 0) SDL_RenderCopyF(renderer_, texture->texture, &src, &dst);
    else SDL_RenderCopyExF(renderer_, texture->texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.copyCalls;
    return true;
}

void SdlDrawListRenderer::DrawText(const DrawCommand& cmd, const Letterbox& box) {
    Flush();
    const Affine2& m = cmd.matrix;
    // The root of the determinant is the size factor whatever the rotation: doubling both axes
    // gives 4, so 2, and with a box scale of 1.5 the text is rendered at 3 pixels per unit. Zero
    // would break the divisions below.
    const float unitScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const float scale = unitScale * box.scale;
    if (cmd.text == nullptr || scale <= 0) return;
    const RenderedText& r = texts_.Get(*cmd.text, scale, cmd.localRect.size(), cmd.color);
    if (r.texture == nullptr) return;
    const Vector2 size{r.width / scale, r.height / scale};
    const Vector2 topLeft = PlaceTextBlock(cmd.localRect, size, cmd.text->alignment);
    const Vector2 tl = box.ToOutput(m.Apply(topLeft));
    SDL_SetTextureAlphaMod(r.texture, Byte(cmd.color.a));
    // Mirrored or half-turned labels also have b and c at 0, so the signs of a and d are needed to
    // send them to the quad below.
    if (Near(m.b, 0) && Near(m.c, 0) && m.a > 0 && m.d > 0) {
        // Upright: one texel per output pixel on whole pixels keeps glyphs sharp.
        const SDL_FRect dst{std::round(tl.x), std::round(tl.y), r.width, r.height};
        SDL_RenderCopyF(renderer_, r.texture, nullptr, &dst);
        ++stats_.copyCalls;
        return;
    }
    const Vector2 tr = box.ToOutput(m.Apply(topLeft + Vector2{size.x, 0}));
    const Vector2 br = box.ToOutput(m.Apply(topLeft + Vector2{size.x, -size.y}));
    const Vector2 bl = box.ToOutput(m.Apply(topLeft + Vector2{0, -size.y}));
    const SDL_Color white{255, 255, 255, Byte(cmd.color.a)};
    const SDL_Vertex quad[4] = {{{tl.x, tl.y}, white, {0, 0}}, {{tr.x, tr.y}, white, {1, 0}},
                                {{br.x, br.y}, white, {1, 1}}, {{bl.x, bl.y}, white, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The vertices carry the fade here, so the texture's own alpha goes back to full.
    SDL_SetTextureAlphaMod(r.texture, 255);
    SDL_RenderGeometry(renderer_, r.texture, quad, 4, indices, 6);
    ++stats_.geometryCalls;
}

void SdlDrawListRenderer::Flush() {
    // Empty batches are ignored, which lets callers flush without asking.
    if (batch_.indexCount <= 0) return;
    // Vertex colours carry the tint; a modulation left by a quick copy must not add to it.
    if (batch_.texture) Modulate(*batch_.texture, SDL_Color{255, 255, 255, 255});
    // The index list already holds every mesh of the frame; a batch is a slice of it.
    SDL_RenderGeometry(renderer_, batch_.texture ? batch_.texture->texture : nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_->data() + batch_.firstIndex, batch_.indexCount);
    ++stats_.geometryCalls;
    batch_ = {};
}

}  // namespace Engine
