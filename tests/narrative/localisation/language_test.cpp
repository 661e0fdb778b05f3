/*
 * Follows a language from the device's locale variables to the option marked in the settings
 * drop-down. The first two tests feed pure functions from tables of input and expected result, and
 * the list test reads refusals back from the harness log. The drop-down tests share a fixture that
 * builds a small canvas, runs one frame so that the initializer fills the list, and records what
 * the drop-down announces to a listener.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/app/harness.h"
#include "engine/platform/device_language.h"
#include "engine/ui/factory.h"
#include "narrative/localisation/language_drop_down.h"
#include "narrative/localisation/language_helper.h"
#include "narrative/localisation/string_helper.h"

namespace {
using namespace Orvik::Utility;

// The rows fix precedence as well as spelling: LC_ALL pt_BR beats LANG fr_FR, and the first entry
// of LANGUAGE, nb in "nb:en", beats LANG en_GB. With nothing set, or with the plain C locale, the
// result is EN.
TEST(DeviceLanguage, TheLocaleEnvironmentGivesTheCode) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* code;
    };
    const Case cases[] = {
        {{{"LANG", "de_CH.UTF-8"}}, "DE"},
        {{{"LANG", "zh_CN.UTF-8"}}, "EN"},  // simplified Chinese has no code of its own
        {{{"LANG", "zh_TW"}}, "EN"},
        {{{"LANG", "zh"}}, "ZH"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "pt_BR"}}, "PT"},
        {{{"LANG", "en_GB"}, {"LANGUAGE", "nb:en"}}, "NO"},
        {{{"LANG", "he_IL"}}, "IW"},
        {{{"LANG", "C"}}, "EN"},
        {{}, "EN"},
        {{{"LANG", "sr_RS@latin"}}, "SH"},
        {{{"LANG", "uk_UA"}}, "UK"},
    };
    for (const Case& c : cases) {
        // The lookup is passed in, so a row does not depend on the machine's own locale. An unset
        // variable comes back as a null pointer, as with getenv.
        const auto language = Engine::DeviceLanguage([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        // The message names the first variable in key order; the empty row has none, hence the
        // check before begin() is read.
        EXPECT_EQ(LanguageHelper::CodeOf(language), c.code) << (c.env.empty() ? "" : c.env.begin()->second);
    }
}

// A letter after a space or hyphen becomes a capital and later letters become small, accented ones
// included. An apostrophe starts no new word, so "à l'heure" gives "À L'heure", and in "3d" the
// digit holds the first place, so the d stays small.
TEST(StringHelper, TitleCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"hELLO wORLD", "Hello World"}, {"loupe de NATURALISTE", "Loupe De Naturaliste"}, {"éCLAIR à l'heure", "Éclair À L'heure"},
        {"", ""}, {"x-ray 3d", "X-Ray 3d"},
    };
    for (auto [in, out] : cases) {
        EXPECT_EQ(StringHelper::FormatString(in), out);
        EXPECT_EQ(StringHelper::FormatStringE(in), out);
    }
}

TEST(LanguageManager, RefusesDuplicatesAndIncompleteLanguages) {
    Engine::Harness h;
    LanguageManager list;
    list.AddToList({"", "Français", "fr"});
    list.AddToList({"", "English", "EN"});
    ASSERT_EQ(list.languages.size(), 2u);
    // Codes are kept in lower case, which is why "FR" further down counts as a duplicate of "fr".
    EXPECT_EQ(list.languages[1]->languageCode, "en");
    EXPECT_EQ(list.languages[1]->name, "CategoryEnglish");
    list.AddToList({"", "French again", "FR"});
    EXPECT_TRUE(h.log().ContainsSubstring("Error: This language is already in the list."));
    // An empty name is refused, while the empty first field of the accepted entries is not an
    // error.
    list.AddToList({"", "", "de"});
    EXPECT_TRUE(h.log().ContainsSubstring("Error: Category can't be added. One of its parameter is null"));
    EXPECT_EQ(list.languages.size(), 2u);
    list.RemoveFromList(list.languages[0]);
    EXPECT_EQ(list.languages.size(), 1u);
}

struct DropDownFixture : testing::Test {
    Engine::Harness h;
    // Needs h to be declared first, since members are initialized in order of declaration.
    Engine::GameObject& root = Engine::UI::CreateCanvas(h.world().CreateScene("settings"), "Canvas").GetGameObject();
    LanguageDropDown* dropDown = nullptr;
    std::vector<std::string> announced;

    // Builds panel, value text and option model, then the drop-down, and last the initializer that
    // ties them to a list of French at index 0 and English at index 1. The model is switched off
    // because it is a pattern for the options, not one of them.
    void Build(std::string startCode) {
        Engine::GameObject& panel = Engine::UI::CreateRect(root, "Panel").GetGameObject();
        Engine::GameObject& options = Engine::UI::CreateRect(panel, "Options").GetGameObject();
        Engine::Text& value = Engine::UI::AddText(Engine::UI::CreateRect(root, "Value"), "");
        Engine::GameObject& model = Engine::UI::CreateRect(root, "OptionModel").GetGameObject();
        Engine::Text& label = Engine::UI::AddText(Engine::UI::CreateRect(model, "Label"), "");
        Engine::GameObject& mark = Engine::UI::CreateRect(model, "Check").GetGameObject();
        model.AddComponentWith<LanguageDropDownButton>([&](LanguageDropDownButton& b) {
            b.optionLabel = label;
            b.checkMark = mark;
        });
        model.SetActive(false);
        dropDown = &root.AddComponentWith<LanguageDropDown>([&](LanguageDropDown& d) {
            d.optionsList = options;
            d.dropDownPanel = panel;
            d.actualValue = value;
        });
        // Connected before the initializer exists, so that the choice made at start is recorded
        // too.
        dropDown->OnSelectedItemChanged.AddListener([&](std::string code) { announced.push_back(code); });
        auto languages = std::make_shared<LanguageManager>();
        languages->AddToList({"", "Français", "fr"});
        languages->AddToList({"", "English", "en"});
        root.AddComponentWith<LanguageDropdownInitializer>([&](LanguageDropdownInitializer& i) {
            i.languageManager = languages;
            i.languageList = *dropDown;
            i.languageButtonModel = model;
            i.startCode = startCode;
        });
        // The options exist after this frame; a test must not index them earlier.
        h.Frames(1);
    }
    bool Checked(int i) const { return dropDown->options[static_cast<size_t>(i)]->checkMark->ActiveSelf(); }
};

TEST_F(DropDownFixture, TheDevicesLanguageIsChosenAtStartAndAnnounced) {
    Build("en");
    ASSERT_EQ(dropDown->options.size(), 2u);
    EXPECT_EQ(announced, std::vector<std::string>{"en"});
    EXPECT_EQ(dropDown->actualValue->text, "English");
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(0));
    EXPECT_FALSE(dropDown->dropDownPanel->ActiveSelf());
    dropDown->DisplayDropDownPanel();
    EXPECT_TRUE(dropDown->isDropDownPanelDisplayed);
    EXPECT_TRUE(dropDown->dropDownPanel->ActiveSelf());
    // One click has to do four things: announce the code, change the shown value, move the check
    // mark and close the panel.
    dropDown->options[0]->ClickOnButton();
    EXPECT_EQ(announced.back(), "fr");
    EXPECT_EQ(dropDown->actualValue->text, "Français");
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1)) << "one check mark at a time";
    EXPECT_FALSE(dropDown->dropDownPanel->ActiveSelf()) << "choosing closes the list";
    EXPECT_EQ(dropDown->ActualOption(), dropDown->options[0].Get());
}

// "de" matches neither entry, so option 0 is chosen and announced once, just like a match.
TEST_F(DropDownFixture, AnUnlistedLanguageStartsOnTheFirstOption) {
    Build("de");
    EXPECT_EQ(announced, std::vector<std::string>{"fr"});
}

}  // namespace
