#include "narrative/localisation/accent_character_replacer.h"

namespace Orvik::Utility {
namespace {

// Plain letters for U+00C0..U+00FF; 0 keeps the character. ß (U+00DF) widens to "Ss" below.
constexpr char kLatin1[] =
    "AAAAAAACEEEEIIII"     // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "\0NOOOOO\0OUUUUYB\0"  // Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "aaaaaaaceeeeiiii"     // à á â ã ä å æ ç è é ê ë ì í î ï
    "onooooo\0ouuu\0yby";  // ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
static_assert(sizeof(kLatin1) == 64 + 1);

// The plain form of code point `c`, or none when it stays.
std::string_view Plain(char32_t c) {
    switch (c) {
        case U'\u0160': return "S";   // Š
        case U'\u0161': return "s";   // š
        case U'\u017D': return "Z";   // Ž
        case U'\u017E': return "z";   // ž
        case U'\u00DF': return "Ss";  // ß
        default: break;
    }
    if (c < 0xC0 || c > 0xFF) return {};
    const char* plain = &kLatin1[c - 0xC0];
    return *plain == '\0' ? std::string_view{} : std::string_view(plain, 1);
}

}  // namespace

std::string AccentCharacterReplacer::ReplaceSpecialCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Every character of the table is two bytes long in UTF-8 (U+0080..U+07FF).
        if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if ((next & 0xC0) == 0x80) {
                const char32_t c = static_cast<char32_t>(((lead & 0x1F) << 6) | (next & 0x3F));
                if (const std::string_view plain = Plain(c); !plain.empty()) {
                    out += plain;
                } else {
                    out.append(text.substr(i, 2));
                }
                i += 2;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

}  // namespace Orvik::Utility
