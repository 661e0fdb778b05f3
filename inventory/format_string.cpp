#include "inventory/format_string.h"

#include <cstdlib>
#include <cwctype>
#include <locale.h>
#include <mutex>
#include <optional>
#include <wctype.h>

namespace Orvik::Utility {

namespace {

// Case mapping for every script, whatever locale the process runs in.
locale_t UnicodeLocale() {
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

std::mutex languageMutex;
std::optional<std::string> deviceLanguage;

// Decodes one UTF-8 sequence at `i`; a malformed byte comes back as itself with `valid` false.
char32_t Decode(std::string_view s, size_t& i, bool& valid) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    valid = length > 0 && i + length <= s.size();
    char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; valid && k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next >> 6) != 0x2) valid = false;
        code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
        ++i;
        return c;
    }
    i += length;
    return code;
}

void Encode(char32_t c, std::string& out) {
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

char32_t Lower(char32_t c, bool turkic) {
    if (turkic && c == U'I') return U'\u0131';
    if (turkic && c == U'\u0130') return U'i';
    locale_t l = UnicodeLocale();
    return l ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l)) : static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

char32_t Upper(char32_t c, bool turkic) {
    if (turkic && c == U'i') return U'\u0130';
    locale_t l = UnicodeLocale();
    return l ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l)) : static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
}

bool IsLetter(char32_t c) {
    locale_t l = UnicodeLocale();
    return l ? iswalpha_l(static_cast<wint_t>(c), l) != 0 : std::iswalpha(static_cast<wint_t>(c)) != 0;
}

// Letters, digits and apostrophes continue a word ("l'église" is one word, as is "3rd").
bool ContinuesWord(char32_t c) {
    if (c == U'\'' || c == U'\u2019') return true;
    locale_t l = UnicodeLocale();
    return IsLetter(c) || (l ? iswdigit_l(static_cast<wint_t>(c), l) != 0 : (c >= U'0' && c <= U'9'));
}

std::string FromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string code(value);
        code = code.substr(0, code.find_first_of("_.@"));
        if (code == "C" || code == "POSIX" || code.empty()) continue;
        return code;
    }
    return "en";
}

}  // namespace

std::string DeviceLanguage() {
    std::lock_guard lock(languageMutex);
    if (!deviceLanguage) deviceLanguage = FromEnvironment();
    return *deviceLanguage;
}

void SetDeviceLanguage(std::string language) {
    std::lock_guard lock(languageMutex);
    deviceLanguage = std::move(language);
}

std::string FormatString(std::string_view text, std::string_view language) {
    std::string code(language.substr(0, 2));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool turkic = code == "tr" || code == "az";
    std::string out;
    out.reserve(text.size());
    bool inWord = false;
    for (size_t i = 0; i < text.size();) {
        bool valid = true;
        size_t start = i;
        char32_t c = Decode(text, i, valid);
        if (!valid) {
            out.append(text.substr(start, i - start));
            inWord = false;
            continue;
        }
        char32_t lower = Lower(c, turkic);
        bool startsWord = !inWord && IsLetter(lower);
        Encode(startsWord ? Upper(lower, turkic) : lower, out);
        inWord = ContinuesWord(lower);
    }
    return out;
}

std::string FormatString(std::string_view text) { return FormatString(text, DeviceLanguage()); }

}  // namespace Orvik::Utility
