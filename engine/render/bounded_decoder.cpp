#include "engine/render/bounded_decoder.h"

#include <climits>
#include <cstdlib>

namespace {
// Per thread: pictures may be decoded on several at once.
thread_local size_t capBytes = 0;
thread_local bool overCap = false;

// Zeroed: the JPEG decoder reads fields of its state that a damaged file never set, so that
// without it the same file could decode or fail depending on what the heap held before (and
// show that memory in its pixels).
void* CappedMalloc(size_t n) {
    if (n > capBytes) {
        overCap = true;
        return nullptr;
    }
    return std::calloc(1, n);
}

void* CappedRealloc(void* p, size_t n) {
    if (n > capBytes) {
        overCap = true;
        return nullptr;
    }
    return std::realloc(p, n);
}
}  // namespace

#define STBI_MALLOC(n) CappedMalloc(n)
#define STBI_REALLOC(p, n) CappedRealloc(p, n)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace Engine::detail {

BoundedDecode DecodeBounded(std::span<const std::uint8_t> bytes, size_t cap) {
    BoundedDecode out;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        out.failure = "file too large";
        return out;
    }
    capBytes = cap;
    overCap = false;
    int channels = 0;
    out.rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &out.width, &out.height, &channels, 4);
    out.overCap = overCap;
    if (!out.rgba) out.failure = stbi_failure_reason();
    capBytes = 0;
    return out;
}

void FreeBoundedDecode(unsigned char* rgba) { stbi_image_free(rgba); }

}  // namespace Engine::detail
