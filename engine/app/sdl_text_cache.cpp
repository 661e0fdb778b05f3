/*
 * Get turns a label into a lookup key, and on a miss Render lays the text out, blits its pieces
 * onto one surface and uploads that as a texture. Best-fit labels first take their size from a
 * second map, filled through measurer_. Both lookups build their key in the shared key_, so the
 * best-fit one must be finished before the entry key is started. Get stamps entries with frame_,
 * which advances only in EndFrame, so an entry's age counts calls to EndFrame.
 */
#include "engine/app/sdl_text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "engine/app/font_library.h"
#include "engine/core/log.h"

namespace Engine {
namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); }

// The closing slash keeps neighbouring fields apart: 1 then 23 gives 1/23/, while 12 then 3 gives
// 12/3/.
void AppendNumber(std::string& key, long long value) {
    key += std::to_string(value);
    key.push_back('/');
}
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts), measurer_(fonts) {}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.rendered.texture);
}

const RenderedText& SdlTextCache::Get(const Text& label, float scale, Vector2 rectSize, Color color) {
    float fontSize = static_cast<float>(label.fontSize);
    if (label.bestFit) {
        // Finding the size takes several layouts; it only changes with the text and the box.
        key_.assign(label.text).push_back('\0');
        // Two sizes share one number: 40 with a minimum of 10 becomes 400010, unambiguous while
        // minSize stays within 0 to 9999.
        AppendNumber(key_, label.fontSize * 10000 + label.minSize);
        AppendNumber(key_, static_cast<int>(label.fontStyle) * 2 + (label.wrap ? 1 : 0));
        AppendNumber(key_, std::lround(rectSize.x * scale));
        AppendNumber(key_, std::lround(rectSize.y * scale));
        AppendNumber(key_, std::lround(scale * 1000));
        auto fit = bestFit_.find(key_);
        if (fit == bestFit_.end()) {
            if (bestFit_.size() > 4096) bestFit_.clear();
            fit = bestFit_.emplace(key_, measurer_.BestFitSize(label, rectSize, scale)).first;
        }
        fontSize = fit->second;
    }
    // Below this height a label is a smudge on a small phone, whatever size the layout asked for.
    if (fontSize * scale < kMinReadablePixels) fontSize = kMinReadablePixels / scale;
    TextLayoutRequest r = TtfTextMeasurer::RequestFor(label, label.text, scale, label.wrap ? rectSize.x : 0);
    r.fontSize = fontSize;
    r.color = {color.r, color.g, color.b, 1};
    if (label.clipVertical) r.maxHeight = rectSize.y * scale;

    key_.assign(label.text).push_back('\0');
    AppendNumber(key_, std::lround(fontSize * scale * 16));
    // Column times 2 plus the rich-text bit is at most 5, so it fits below the style's multiple of
    // 16.
    AppendNumber(key_, static_cast<int>(label.fontStyle) * 16 + static_cast<int>(label.alignment) % 3 * 2 + (label.richText ? 1 : 0));
    AppendNumber(key_, (Byte(color.r) << 16) | (Byte(color.g) << 8) | Byte(color.b));
    AppendNumber(key_, std::lround(r.wrapWidth));
    AppendNumber(key_, std::lround(r.maxHeight));
    AppendNumber(key_, std::lround(label.lineSpacing * 1000));
    AppendNumber(key_, std::lround(scale * 1000));

    auto it = entries_.find(key_);
    if (it == entries_.end()) it = entries_.emplace(key_, Entry{Render(r), 0}).first;
    it->second.lastUsed = frame_;
    // References into an unordered_map survive rehashing, so this one holds until EndFrame erases
    // the entry.
    return it->second.rendered;
}

RenderedText SdlTextCache::Render(const TextLayoutRequest& request) {
    ++renders_;
    const TextLayout layout = LayOutText(fonts_, request);
    RenderedText out;
    const int w = static_cast<int>(std::ceil(layout.width)), h = static_cast<int>(std::ceil(layout.height));
    // An empty layout gives a result without a texture, which Get still caches, so the layout is
    // not repeated on each call.
    if (w <= 0 || h <= 0) return out;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block == nullptr) return out;
    // Transparent pixels carry the label's colour so that blending glyph edges onto them does
    // not darken the edges.
    const Color& c = request.color;
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, Byte(c.r), Byte(c.g), Byte(c.b), 0));
    for (const TextLine& line : layout.lines)
        for (const TextPiece& piece : line.pieces) {
            if (piece.font == nullptr || piece.text.empty()) continue;
            const SDL_Color colour{Byte(piece.color.r), Byte(piece.color.g), Byte(piece.color.b), Byte(piece.color.a)};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), colour);
            if (glyphs == nullptr) continue;
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            // Pieces of different sizes share a baseline: with a line ascent of 30, a font whose
            // ascent is 20 starts 10 pixels below the line's top.
            const float baseline = line.top + line.ascent - static_cast<float>(TTF_FontAscent(piece.font));
            SDL_Rect at{static_cast<int>(std::lround(piece.x)), static_cast<int>(std::lround(baseline)), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, block, &at);
            SDL_FreeSurface(glyphs);
        }
    out.texture = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (out.texture == nullptr) {
        Log::Error(std::string("[SdlTextCache] cannot create text texture: ") + SDL_GetError());
        return out;
    }
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    out.width = static_cast<float>(w);
    out.height = static_cast<float>(h);
    return out;
}

void SdlTextCache::EndFrame(int keepFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With 120 kept frames, an entry last used in frame 10 survives the call that ends frame
        // 130 and goes in the next one.
        if (frame_ - it->second.lastUsed > keepFrames) {
            SDL_DestroyTexture(it->second.rendered.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace Engine
