#include "engine/app/sdl_texture_cache.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace Engine {

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) { TextureObserver::Register(this); }

SdlTextureCache::~SdlTextureCache() {
    TextureObserver::Unregister(this);
    for (auto& [id, entry] : entries_) SDL_DestroyTexture(entry.uploaded.texture);
}

UploadedTexture* SdlTextureCache::Get(const Texture& texture) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    Entry& e = entries_[texture.Id()];
    SDL_Texture*& sdl = e.uploaded.texture;
    if (sdl && (e.width != texture.Width() || e.height != texture.Height())) {
        SDL_DestroyTexture(sdl);
        sdl = nullptr;
    }
    if (sdl == nullptr) {
        // RGBA32 names the byte order R, G, B, A in memory, which is how engine textures store it.
        sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
        if (sdl == nullptr) {
            Log::Error(std::string("[SdlTextureCache] cannot create texture: ") + SDL_GetError());
            entries_.erase(texture.Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        e.uploaded.modulation = 0xFFFFFFFFu;
        e.width = texture.Width();
        e.height = texture.Height();
        e.version = 0;
        e.filterApplied = false;
    }
    if (e.version != texture.Version()) {
        SDL_UpdateTexture(sdl, nullptr, texture.Pixels().data(), texture.Width() * 4);
        e.version = texture.Version();
        ++uploads_;
    }
    if (!e.filterApplied || e.filter != texture.filterMode) {
        e.filterApplied = true;
        e.filter = texture.filterMode;
        SDL_SetTextureScaleMode(sdl, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return &e.uploaded;
}

void SdlTextureCache::OnTextureDestroyed(std::uint64_t textureId) {
    auto it = entries_.find(textureId);
    if (it == entries_.end()) return;
    SDL_DestroyTexture(it->second.uploaded.texture);
    entries_.erase(it);
}

}  // namespace Engine
