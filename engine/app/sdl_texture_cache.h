// GPU copies of engine textures for one SDL renderer. A texture is uploaded the first time it is
// drawn and again only when its pixel version changes; the copy is released as soon as the
// engine texture dies (TextureObserver), so scenes that load many pictures do not leak video
// memory.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// An uploaded copy and the colour modulation last set on it, so that drawing sets it only when it
// changes (each SDL call costs more than the check).
struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    std::uint32_t modulation = 0xFFFFFFFFu;  // r, g, b, a bytes from the high end
};

// `rgba` with every fully clear texel next to visible ones given their average colour, so that
// filtering never blends a shape's edge with black.
void BleedIntoClearTexels(std::span<const std::uint8_t> rgba, int width, int height, std::vector<std::uint8_t>& out);

class SdlTextureCache final : public TextureObserver {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache() override;
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The up-to-date copy of a texture with its filter applied; none when the upload failed.
    // Valid until the texture dies.
    UploadedTexture* Get(const Texture& texture);
    void OnTextureDestroyed(std::uint64_t textureId) override;

    int UploadCount() const { return uploads_; }
    int LiveCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        UploadedTexture uploaded;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        FilterMode filter = FilterMode::Bilinear;
        bool filterApplied = false;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint8_t> bled_;  // upload buffer, kept to spare an allocation per upload
    int uploads_ = 0;
};

}  // namespace Engine
