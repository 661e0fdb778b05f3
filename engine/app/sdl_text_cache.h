// Rendered labels for one SDL renderer. A label is laid out and rasterised once at the size it
// is drawn on the output (so text stays crisp in any window size) and the texture is reused
// while its text, size, style, colour and width stay the same; entries unused for a while are
// released. Alpha is left to the vertex colour, so fading a label does not re-render it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/app/text_layout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class FontLibrary;

struct RenderedText {
    SDL_Texture* texture = nullptr;  // none for a label with nothing to draw
    float width = 0, height = 0;     // output pixels
};

class SdlTextCache {
public:
    SdlTextCache(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The smallest text drawn, in output pixels: smaller sizes are raised to it.
    static constexpr float kMinReadablePixels = 11;

    // The label drawn at `scale` output pixels per label unit, with its rectangle's size in
    // label units (width for wrapping, height for vertical clipping) and its colour.
    const RenderedText& Get(const Text& label, float scale, Vector2 rectSize, Color color);
    // Releases what was not drawn in the last `keepFrames` frames.
    void EndFrame(int keepFrames = 120);

    int RenderCount() const { return renders_; }
    int LiveCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        RenderedText rendered;
        std::int64_t lastUsed = 0;
    };
    RenderedText Render(const TextLayoutRequest& request);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    TtfTextMeasurer measurer_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, float> bestFit_;
    std::string key_;  // reused to build lookup keys without allocating each time
    std::int64_t frame_ = 0;
    int renders_ = 0;
};

}  // namespace Engine
