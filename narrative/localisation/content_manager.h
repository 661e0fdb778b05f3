// The interface's texts in the player's language: the string table of the chosen language,
// loaded from the read-only data folder ("L10n/<code>/<file>.xml") and kept across scene loads.
// Labels that carry a key fill themselves from it and refill when a table has been loaded.
// French is the built-in language, loaded instead of a table that is missing or refused; the
// other of French and English answers the keys a table lacks.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "content/scene_singleton.h"
#include "engine/core/event_list.h"
#include "engine/core/screen.h"
#include "narrative/localisation/string_table.h"

namespace Orvik::Utility {

inline constexpr std::string_view kBuiltInLanguage = "fr";
inline constexpr std::string_view kOtherLanguage = "en";

class ContentManager : public Engine::Cloneable<ContentManager, Rovanter::SceneSingleton<ContentManager>> {
public:
    Engine::ScreenOrientation savedOrientation = Engine::ScreenOrientation::Portrait;
    std::string XmlFileName = "QLOR_DEMO";
    bool IsStarted = false;
    std::optional<StringTable> Strings;
    Engine::EventList<bool> OnIsLoadingDoneChanged;
    // Where "L10n/" is looked for; empty: the installed data folder.
    std::filesystem::path dataFolder;

    const std::string& ActualLanguage() const { return _actualLanguage; }
    void SetActualLanguage(std::string code);
    bool IsLoadingDone() const { return isLoadingDone; }
    void SetIsLoadingDone(bool value);

    void Init() override;
    bool IsDontDestroyOnLoad() const override { return true; }
    // Waits a frame, then loads the table of ActualLanguage.
    Engine::Routine ReadFiles();
    // The same load at once (start-up builds its first screen before any frame); false when
    // neither the chosen table nor the built-in one could be loaded.
    bool LoadNow();

    // The text of a key: the loaded table, then the other language's, then
    // "Missing_String : <key>" (logged once per key); "No Strings datas" before any load.
    std::string Text(std::string_view key);
    // The loaded table or the other language's has the key.
    bool Has(std::string_view key) const;

    std::filesystem::path TablePath(std::string_view language) const;

protected:
    void OnCreate() override;

private:
    std::optional<StringTable> Load(std::string_view language);
    std::string _actualLanguage;
    bool isLoadingDone = false;
    std::optional<StringTable> other_;
    std::string otherLanguage_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace Orvik::Utility
