/*
 * Loads the string table of the current language and answers key lookups from it, with a second
 * language behind it. SetActualLanguage only records the code; LoadNow, or ReadFiles a frame
 * later, reads the table, and listeners are then told through OnIsLoadingDoneChanged. Lookups made
 * before a successful load get a fixed placeholder.
 */
#include "narrative/localisation/content_manager.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/folders.h"
#include "narrative/localisation/language_helper.h"
#include "narrative/localisation/string_helper.h"

namespace Orvik::Utility {
namespace {
// A code is two or three letters: anything else must not reach a path.
bool IsLanguageCode(std::string_view code) {
    // Only lower case passes, which SetActualLanguage ensures for ASCII letters: "FR" arrives as
    // "fr", while "fr-FR" is refused for its length.
    if (code.size() < 2 || code.size() > 3) return false;
    for (char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}
}  // namespace

void ContentManager::OnCreate() { GetWorld().DontDestroyOnLoad(GetGameObject()); }

void ContentManager::Init() {
    SceneSingleton<ContentManager>::Init();
    // The system language is only a default: with IsStarted already set, the language chosen
    // earlier is kept.
    if (!IsStarted) SetActualLanguage(LanguageHelper::Get2LetterISOCodeFromSystemLanguage());
}

void ContentManager::SetActualLanguage(std::string code) { _actualLanguage = StringHelper::LowerAscii(std::move(code)); }

void ContentManager::SetIsLoadingDone(bool value) {
    isLoadingDone = value;
    // Listeners are called even when the value is unchanged, so a second load also makes the
    // labels refill.
    OnIsLoadingDoneChanged.Invoke(value);
}

// With dataFolder "data" and language "fr", the default file name gives
// data/L10n/fr/QLOR_DEMO.xml. The code is not checked here; Load does that before it opens the
// path.
std::filesystem::path ContentManager::TablePath(std::string_view language) const {
    const std::filesystem::path root = dataFolder.empty() ? Engine::DesktopAppDataFolder().Path() : dataFolder;
    return root / "L10n" / std::string(language) / (XmlFileName + ".xml");
}

std::optional<StringTable> ContentManager::Load(std::string_view language) {
    if (!IsLanguageCode(language)) {
        Engine::Log::Error("[ContentManager] \"" + std::string(language) + "\" is not a language code; no table is read");
        return std::nullopt;
    }
    const std::filesystem::path path = TablePath(language);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Log::Error("[ContentManager] no string table " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto table = ReadStringTable(text.str(), &why);
    if (!table) Engine::Log::Error("[ContentManager] the string table " + path.string() + " is refused: " + why);
    return table;
}

bool ContentManager::LoadNow() {
    auto table = Load(_actualLanguage);
    if (!table && _actualLanguage != kBuiltInLanguage) {
        Engine::Log::Warning("[ContentManager] the interface stays in the built-in language \"" + std::string(kBuiltInLanguage) + "\"");
        _actualLanguage = kBuiltInLanguage;
        table = Load(_actualLanguage);
    }
    if (!table) return false;
    // The other of the two interface languages answers the keys this table lacks.
    const std::string other(_actualLanguage == kBuiltInLanguage ? kOtherLanguage : kBuiltInLanguage);
    // The second table is read again only when its language changes: "de" and "en" both fall back
    // on "fr", while "fr" falls back on "en".
    if (otherLanguage_ != other) {
        otherLanguage_ = other;
        // The file is optional, so its existence is tested first; Load would log an error for a
        // missing one.
        other_ = std::filesystem::exists(TablePath(other)) ? Load(other) : std::nullopt;
    }
    Strings = std::move(table);
    // A new table may lack other keys, so each missing one may be reported again.
    reportedMissing_.clear();
    // Comes last, because listeners that call Text at once must find the new table in place.
    SetIsLoadingDone(true);
    return true;
}

// A table that cannot be read leaves the last good one in place, so the labels keep a language.
Engine::Routine ContentManager::ReadFiles() {
    co_await Engine::NextFrame{};
    LoadNow();
}

bool ContentManager::Has(std::string_view key) const {
    return (Strings && Strings->find(key) != Strings->end()) || (other_ && other_->find(key) != other_->end());
}

std::string ContentManager::Text(std::string_view key) {
    if (!Strings) return "No Strings datas";
    if (auto it = Strings->find(key); it != Strings->end()) return it->second;
    // Recorded before the second table is tried, so a key is logged once per load whichever answer
    // it gets.
    const bool first = reportedMissing_.emplace(key).second;
    if (other_)
        if (auto it = other_->find(key); it != other_->end()) {
            if (first) Engine::Log::Warning("[ContentManager] \"" + std::string(key) + "\" is missing from the \"" + _actualLanguage +
                                            "\" table; the \"" + otherLanguage_ + "\" text is shown");
            return it->second;
        }
    if (first) Engine::Log::Warning("[ContentManager] \"" + std::string(key) + "\" is in no string table");
    return "Missing_String : " + std::string(key);
}

}  // namespace Orvik::Utility
