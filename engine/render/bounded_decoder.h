// The PNG and JPEG decoder (stb_image), compiled into this module so that every buffer it
// allocates is checked against a cap the caller sets from the picture's header. The compressed
// data of a PNG can inflate about a thousand times, and the decoder grows its output to fit
// whatever the data inflates to: a 2 MB file announcing a small picture could otherwise make it
// write 2 GB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine::detail {

struct BoundedDecode {
    unsigned char* rgba = nullptr;  // width * height * 4 bytes; free with FreeBoundedDecode
    int width = 0, height = 0;
    bool overCap = false;   // the decoder asked for a buffer over the cap, and was refused
    const char* failure = "";  // the decoder's reason when rgba is null
};

// Decodes to 8-bit RGBA; no buffer of the decoder may be larger than `capBytes`.
BoundedDecode DecodeBounded(std::span<const std::uint8_t> bytes, size_t capBytes);
void FreeBoundedDecode(unsigned char* rgba);

}  // namespace Engine::detail
