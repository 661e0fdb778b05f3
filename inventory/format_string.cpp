/*
 * Turns UTF-8 text into title case one code point at a time: each is lowered, then raised again if
 * it begins a word. The language matters only through its first two letters, which switch on the
 * dotted and dotless i rules. The device language is shared state behind a mutex, taken from the
 * environment on first use unless it was set before. Two names compare equal after formatting only
 * if both went through the same case rules.
 */
#include "inventory/format_string.h"

#include "engine/core/utf8.h"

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
    // Created once and kept for the life of the process. It is null if the system lacks this
    // locale, and the callers then fall back to the process's own.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

std::mutex languageMutex;
std::optional<std::string> deviceLanguage;

char32_t Lower(char32_t c, bool turkic) {
    if (turkic && c == U'I') return U'\u0131';
    if (turkic && c == U'\u0130') return U'i';
    locale_t l = UnicodeLocale();
    return l ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l)) : static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

char32_t Upper(char32_t c, bool turkic) {
    // One exception is enough here, as the ordinary mapping already raises dotless i to I.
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
        // "fr_CA.UTF-8" becomes "fr", and "C.UTF-8" becomes "C", which is skipped below.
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
    // "tr-TR" and "TR" both end up as "tr".
    std::string code(language.substr(0, 2));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool turkic = code == "tr" || code == "az";
    std::string out;
    out.reserve(text.size());
    bool inWord = false;
    for (size_t i = 0; i < text.size();) {
        bool valid = true;
        size_t start = i;
        char32_t c = Engine::Utf8::DecodeOne(text, i, valid);
        if (!valid) {
            // Undecodable bytes are copied through unchanged and end the word, so a letter after
            // them is raised.
            out.append(text.substr(start, i - start));
            inWord = false;
            continue;
        }
        char32_t lower = Lower(c, turkic);
        // In "3RD" the digit is no letter but continues a word, so the R after it stays lower:
        // "3rd".
        bool startsWord = !inWord && IsLetter(lower);
        Engine::Utf8::Append(out, startsWord ? Upper(lower, turkic) : lower);
        inWord = ContinuesWord(lower);
    }
    return out;
}

std::string FormatString(std::string_view text) { return FormatString(text, DeviceLanguage()); }

}  // namespace Orvik::Utility
