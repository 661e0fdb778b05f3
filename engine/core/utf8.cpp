/*
 * Converts between UTF-8 bytes and code points in both directions. Decode walks a string through
 * DecodeOne, which reads the sequence length from the lead byte and moves the index itself; Encode
 * calls Append once per code point.
 */
#include "engine/core/utf8.h"

namespace Engine::Utf8 {

char32_t DecodeOne(std::string_view s, std::size_t& i, bool& valid) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    valid = length > 0 && i + length <= s.size();
    // The lead byte gives the top bits and each continuation byte adds six below them: C3 A9 gives
    // 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        valid = (next >> 6) == 0x2;
        code = (code << 6) | (next & 0x3F);
    }
    // Moving on by one byte, not by `length`, lets the bytes after a broken lead be decoded afresh
    // and still moves Decode's loop forward.
    if (!valid) {
        ++i;
        return lead;
    }
    i += length;
    return code;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    bool valid = true;
    for (std::size_t i = 0; i < s.size();) out += DecodeOne(s, i, valid);
    return out;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) Append(out, c);
    return out;
}

}  // namespace Engine::Utf8
