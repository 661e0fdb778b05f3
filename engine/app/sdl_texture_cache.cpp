/*
 * Get finds a texture's entry by id and brings it up to date in steps: create or recreate the SDL
 * texture, upload the pixels if the version differs, then set the scale mode if the filter
 * differs. Bilinear textures pass through BleedIntoClearTexels on the way up. Registering as a
 * TextureObserver lets OnTextureDestroyed free a single entry; the destructor unregisters before
 * it frees the rest.
 */
#include "engine/app/sdl_texture_cache.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace Engine {

void BleedIntoClearTexels(std::span<const std::uint8_t> rgba, int width, int height, std::vector<std::uint8_t>& out) {
    out.assign(rgba.begin(), rgba.end());
    // Filtering blends a visible texel with its invisible neighbours' colour: a picture whose
    // clear texels are black gets a grey seam along its shape. A clear texel next to visible
    // ones takes their average colour (still fully clear), so edges blend into their own colour.
    const auto at = [&](int x, int y) { return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = at(x, y);
            // Tests and sums read the source while results go to out, so a filled texel cannot
            // feed its neighbours and colour spreads by just one texel.
            if (rgba[i + 3] != 0) continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const size_t j = at(nx, ny);
                    if (rgba[j + 3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += rgba[j + static_cast<size_t>(c)];
                    ++n;
                }
            if (n == 0) continue;
            // Visible neighbours with reds of 200 and 101 give 301 / 2 = 150; the alpha byte is
            // not written, so it stays 0.
            for (int c = 0; c < 3; ++c) out[i + static_cast<size_t>(c)] = static_cast<std::uint8_t>(sum[c] / n);
        }
}

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) { TextureObserver::Register(this); }

SdlTextureCache::~SdlTextureCache() {
    TextureObserver::Unregister(this);
    for (auto& [id, entry] : entries_) SDL_DestroyTexture(entry.uploaded.texture);
}

UploadedTexture* SdlTextureCache::Get(const Texture& texture) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    Entry& e = entries_[texture.Id()];
    SDL_Texture*& sdl = e.uploaded.texture;
    // An SDL texture keeps the size it was created with, so a resized picture needs a new one.
    if (sdl && (e.width != texture.Width() || e.height != texture.Height())) {
        SDL_DestroyTexture(sdl);
        sdl = nullptr;
    }
    if (sdl == nullptr) {
        // RGBA32 names the byte order R, G, B, A in memory, which is how engine textures store it.
        sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
        if (sdl == nullptr) {
            Log::Error(std::string("[SdlTextureCache] cannot create texture: ") + SDL_GetError());
            // Drops the blank entry, which also ends the references e and sdl; a later Get will
            // try again.
            entries_.erase(texture.Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        // A new SDL texture starts with white, opaque modulation, so the recorded value has to be
        // reset with it.
        e.uploaded.modulation = 0xFFFFFFFFu;
        e.width = texture.Width();
        e.height = texture.Height();
        e.version = 0;
        e.filterApplied = false;
    }
    if (e.version != texture.Version()) {
        if (texture.filterMode == FilterMode::Bilinear) {
            BleedIntoClearTexels(texture.Pixels(), texture.Width(), texture.Height(), bled_);
            SDL_UpdateTexture(sdl, nullptr, bled_.data(), texture.Width() * 4);
        } else {
            SDL_UpdateTexture(sdl, nullptr, texture.Pixels().data(), texture.Width() * 4);
        }
        e.version = texture.Version();
        ++uploads_;
    }
    if (!e.filterApplied || e.filter != texture.filterMode) {
        e.filterApplied = true;
        e.filter = texture.filterMode;
        SDL_SetTextureScaleMode(sdl, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    // Pointers to unordered_map values outlive rehashing, so adding other textures leaves this one
    // valid.
    return &e.uploaded;
}

void SdlTextureCache::OnTextureDestroyed(std::uint64_t textureId) {
    auto it = entries_.find(textureId);
    if (it == entries_.end()) return;
    SDL_DestroyTexture(it->second.uploaded.texture);
    entries_.erase(it);
}

}  // namespace Engine
