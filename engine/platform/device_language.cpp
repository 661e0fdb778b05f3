/*
 * Turns a locale name into one of the engine's languages and finds the device's locale name by
 * asking a fixed series of environment variables. The first variable with a non-empty value
 * decides: if its language is not known the answer is Unknown, and the later variables are not
 * tried. Codes are compared exactly, lower case included.
 */
#include "engine/platform/device_language.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace Engine {

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // "ll", "ll_CC", "ll_CC.codeset@modifier"; a list ("de:en") gives its first entry.
    locale = locale.substr(0, locale.find(':'));
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    // "de_CH.UTF-8" has '_' after "de", so the two characters behind it, "CH", are the region;
    // "de.UTF-8" has '.' there and no region. The size test comes first because a bare "de" has
    // nothing at that index.
    const std::string_view region = language.size() < locale.size() && locale[language.size()] != '.' && locale[language.size()] != '@'
                                        ? locale.substr(language.size() + 1, 2)
                                        : std::string_view{};
    using L = SystemLanguage;
    if (language == "zh") {
        if (region == "CN" || region == "SG") return L::ChineseSimplified;
        if (region == "TW" || region == "HK" || region == "MO") return L::ChineseTraditional;
        return L::Chinese;
    }
    // The array size must equal the number of rows. A spare slot would hold an empty code, and a
    // locale with no language part would match it.
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 43> kLanguages{{
        {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian}, {"bg", L::Bulgarian},
        {"ca", L::Catalan},   {"cs", L::Czech},      {"da", L::Danish},     {"nl", L::Dutch},      {"en", L::English},
        {"et", L::Estonian},  {"fo", L::Faroese},    {"fi", L::Finnish},    {"fr", L::French},     {"de", L::German},
        {"el", L::Greek},     {"he", L::Hebrew},     {"iw", L::Hebrew},     {"hu", L::Hungarian},  {"is", L::Icelandic},
        {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},   {"ja", L::Japanese},   {"ko", L::Korean},
        {"lv", L::Latvian},   {"lt", L::Lithuanian}, {"nb", L::Norwegian},  {"nn", L::Norwegian},  {"no", L::Norwegian},
        {"pl", L::Polish},    {"pt", L::Portuguese}, {"ro", L::Romanian},   {"ru", L::Russian},    {"sh", L::SerboCroatian},
        {"hr", L::SerboCroatian}, {"sr", L::SerboCroatian}, {"sk", L::Slovak}, {"sl", L::Slovenian}, {"es", L::Spanish},
        {"sv", L::Swedish},   {"th", L::Thai},       {"tr", L::Turkish},
    }};
    for (const auto& [code, value] : kLanguages)
        if (code == language) return value;
    if (language == "uk") return L::Ukrainian;
    if (language == "vi") return L::Vietnamese;
    return L::Unknown;
}

SystemLanguage DeviceLanguage(const std::function<const char*(const char*)>& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty function object falls back to getenv. A variable set to nothing counts as
        // unset.
        const char* value = lookup ? lookup(name) : std::getenv(name);
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace Engine
