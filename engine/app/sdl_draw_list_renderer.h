// Draws a UI draw list with an SDL renderer inside the letterboxed phone screen. Meshes go
// through SDL_RenderGeometry, consecutive ones with the same texture and clip in one call;
// plain axis-aligned quads (most images, panels and every unrotated label) go through
// SDL_RenderCopy, which the software renderer blits far faster than it fills triangles.
#pragma once

#include <vector>

#include <SDL2/SDL.h>

#include "engine/app/letterbox.h"
#include "engine/app/sdl_text_cache.h"
#include "engine/app/sdl_texture_cache.h"
#include "engine/ui/draw_list.h"

namespace Engine {

class FontLibrary;

class SdlDrawListRenderer {
public:
    SdlDrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts);

    void Draw(const DrawList& list, const Letterbox& box);

    SdlTextureCache& Textures() { return textures_; }
    SdlTextCache& Texts() { return texts_; }
    struct Stats {
        int geometryCalls = 0, copyCalls = 0, fillCalls = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    struct Batch {
        UploadedTexture* texture = nullptr;
        int firstIndex = 0, indexCount = 0;
    };
    void SetClip(const std::optional<Rect>& clip, const Letterbox& box);
    bool DrawQuickQuad(const DrawList& list, const DrawCommand& cmd, UploadedTexture* texture, const Texture* source);
    static void Modulate(UploadedTexture& texture, SDL_Color color);
    void DrawText(const DrawCommand& cmd, const Letterbox& box);
    void Flush();

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    SdlTextCache texts_;
    std::vector<SDL_Vertex> vertices_;
    const std::vector<int>* indices_ = nullptr;
    Batch batch_;
    SDL_Rect clip_{};
    std::optional<Rect> lastClip_;
    bool clipSet_ = false;
    Stats stats_;
};

}  // namespace Engine
