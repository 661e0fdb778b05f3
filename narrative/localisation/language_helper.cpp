/*
 * Turns the device's language into an upper-case two-letter code through a fixed table, with
 * nothing stored between calls.
 */
#include "narrative/localisation/language_helper.h"

namespace Orvik::Utility {

// The drop-down's initializer lowers this result before comparing it, as its list holds lower-case
// codes.
std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage() { return CodeOf(Engine::DeviceLanguage()); }

std::string LanguageHelper::CodeOf(Engine::SystemLanguage language) {
    using L = Engine::SystemLanguage;
    switch (language) {
        case L::Afrikaans: return "AF";
        case L::Arabic: return "AR";
        case L::Basque: return "EU";
        case L::Belarusian: return "BY";
        case L::Bulgarian: return "BG";
        case L::Catalan: return "CA";
        case L::Chinese: return "ZH";
        case L::Czech: return "CS";
        case L::Danish: return "DA";
        case L::Dutch: return "NL";
        case L::English: return "EN";
        case L::Estonian: return "ET";
        case L::Faroese: return "FO";
        case L::Finnish: return "FI";
        case L::French: return "FR";
        case L::German: return "DE";
        case L::Greek: return "EL";
        // IW, not HE: code or tables that match on this result have to use the same form.
        case L::Hebrew: return "IW";
        case L::Hungarian: return "HU";
        case L::Icelandic: return "IS";
        // Likewise IN, not ID.
        case L::Indonesian: return "IN";
        case L::Italian: return "IT";
        case L::Japanese: return "JA";
        case L::Korean: return "KO";
        case L::Latvian: return "LV";
        case L::Lithuanian: return "LT";
        case L::Norwegian: return "NO";
        case L::Polish: return "PL";
        case L::Portuguese: return "PT";
        case L::Romanian: return "RO";
        case L::Russian: return "RU";
        case L::SerboCroatian: return "SH";
        case L::Slovak: return "SK";
        case L::Slovenian: return "SL";
        case L::Spanish: return "ES";
        case L::Swedish: return "SV";
        case L::Thai: return "TH";
        case L::Turkish: return "TR";
        case L::Ukrainian: return "UK";
        case L::Vietnamese: return "VI";
        // Unknown also ends here, so the result cannot be told from real English. A caller that
        // needs the difference has to test the enum value first, as StartInterfaceLanguage does to
        // pick the built-in language.
        default: return "EN";  // simplified and traditional Chinese, and what the device cannot name
    }
}

}  // namespace Orvik::Utility
