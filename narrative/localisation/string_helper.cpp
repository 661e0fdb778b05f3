/*
 * Puts text into title case one character at a time, and lowers ASCII letters for codes.
 * FormatString decodes one-byte and two-byte UTF-8 sequences so that ASCII and Latin-1 letters can
 * change case, and copies other bytes as they are. A flag carried from one character to the next
 * chooses between upper and lower case.
 */
#include "narrative/localisation/string_helper.h"

#include "engine/core/utf8.h"

namespace Orvik::Utility {
namespace {

// Case of a code point of ASCII or Latin-1 (× and ÷ have no case; ß and ÿ stay as they are).
char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}
char32_t ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}
bool IsLetterOrDigit(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || (c >= 0xC0 && c != 0xD7 && c != 0xF7) ||
           c == U'\'';
}
using Engine::Utf8::Append;

}  // namespace

std::string StringHelper::LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string StringHelper::FormatString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool wordStart = true;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t c = lead;
        size_t length = 1;
        if ((lead & 0xE0) == 0xC0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // Five bits of the lead byte and six of the next: 0xC3 0xA9 gives (3 << 6) | 0x29 =
            // 0xE9, which is é.
            c = static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            length = 2;
        }
        if ((lead >= 0x80 && length == 1) || c > 0xFF) {
            // Bytes of wider characters pass through untouched.
            out.append(text.substr(i, length));
            wordStart = false;
        } else {
            Append(out, wordStart ? ToUpper(c) : ToLower(c));
            // An apostrophe counts as a letter, so "L'ARBRE" becomes "L'arbre", while a space or a
            // hyphen starts a new word.
            wordStart = !IsLetterOrDigit(c);
        }
        i += length;
    }
    return out;
}

}  // namespace Orvik::Utility
