// Any bytes through the picture decoder's front: the header reader, the size checks and the
// decode, as a texture loads a file from the platform.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small limits keep every input's memory bounded; the checks are the same at any size.
    static const bool limited = [] {
        Engine::SetPictureLimits({.maxSide = 512, .budgetBytes = 4u * 1024 * 1024});
        return true;
    }();
    (void)limited;
    std::span<const uint8_t> bytes(data, size);
    const Engine::PictureHeader header = Engine::ReadPictureHeader(bytes);
    const Engine::DecodedImage image = Engine::DecodeImage(bytes);
    if (image.ok()) {
        // What decodes is what the header announced, within the limit, and every pixel is there.
        if (!header.error.empty() || image.width != header.width || image.height != header.height) std::abort();
        if (image.width > 512 || image.height > 512) std::abort();
        if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) std::abort();
    } else if (image.error.empty()) {
        std::abort();
    }
    Engine::Texture texture(2, 2);
    const bool loaded = texture.LoadImage(bytes);
    if (loaded != image.ok()) std::abort();
    if (!loaded && (texture.LastError().empty() || texture.Width() != 2)) std::abort();
    return 0;
}
