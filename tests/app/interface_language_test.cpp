// The player's own interface in English, as a player on an English device sees it: the menu
// with its loading panel and notices, a game's template popups, the in-scene menu with its
// settings and inventory, and the end screen. No label there may still speak French (a text
// written in the code instead of taken from the string tables), and a language chosen in the
// settings reaches every label on screen at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/menu/end_screen.h"
#include "app/menu/menu_scene.h"
#include "app/scenario_presenter.h"
#include "app/stage_map_scene.h"
#include "app/startup_world.h"
#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "minigames/all_games.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/content_manager.h"
#include "narrative/localisation/language_choice.h"
#include "narrative/localisation/language_drop_down.h"
#include "narrative/localisation/string_table.h"
#include "tests/support/temp_dir.h"

using namespace Rovanter;
using namespace Rovanter::App;

namespace {

// French shows in its accented letters and its small words; English texts have neither.
bool LooksFrench(const std::string& text) {
    for (const char* accent : {"à", "â", "ç", "é", "è", "ê", "ë", "î", "ï", "ô", "ù", "û", "œ", "À", "É", "È", "Ê", "Ç", "«"})
        if (text.find(accent) != std::string::npos) return true;
    static const std::set<std::string> words{"le",  "la",  "les", "des",  "du",   "un",    "une",   "vous", "votre", "vos",
                                             "est", "et",  "pour", "sur", "avec", "pas",   "cette", "aucun", "jouer", "passer",
                                             "continuer", "retour", "suivant", "fermer", "quitter", "terminer", "annuler", "ko", "mo",
                                             "valider", "partager", "reprendre", "enregistrer", "retoucher", "vider", "pinceau", "gomme"};
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (words.count(word)) return true;
        word.clear();
    }
    return false;
}

std::string PathOf(const Engine::GameObject* o) {
    std::string path;
    for (; o != nullptr; o = o->Parent()) path = o->name + (path.empty() ? "" : "/" + path);
    return path;
}

bool Under(const Engine::GameObject* o, const std::set<std::string>& roots) {
    for (; o != nullptr; o = o->Parent())
        if (roots.count(o->name)) return true;
    return false;
}

class InterfaceLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::unsetenv("ROVANTER_PLATFORM");
        Engine::SettingsOverrides flags;
        flags.dataDir = home.Path() / "data";
        settings = Engine::LoadSettings(flags).settings;
        // The scenarios' own words are the platform's, not the interface's: English ones here.
        for (Engine::ScenarioListing& listing : settings.scenarios) {
            listing.title = "Tour " + std::to_string(listing.id);
            listing.subtitle = "A tour";
            listing.description = "A tour to play.";
            listing.downloadBytes = 12'400'000;
        }
        world.emplace(settings);
        RegisterMenuScenes(world->World(), settings);
        presenter.emplace(world->World(), world->Services());
        world->Services().onSceneLaunched = [this](const Scene&) { ++launched; };
        harness.emplace(world->World());
        manager = Orvik::Utility::ContentManager::Find(world->World());
        ASSERT_NE(manager, nullptr) << "the player starts its string tables";
        Speak("en");
        // The French table's texts that English does not share: a label showing one is a text
        // the interface forgot to take from the English table.
        const auto read = [&](const char* language) {
            std::ifstream in(manager->TablePath(language));
            std::ostringstream xml;
            xml << in.rdbuf();
            return Orvik::Utility::ReadStringTable(xml.str()).value_or(Orvik::Utility::StringTable{});
        };
        std::set<std::string> english;
        for (const auto& [key, text] : read("en")) english.insert(text);
        for (const auto& [key, text] : read("fr"))
            if (!english.count(text)) frenchOnly.insert(text);
        ASSERT_GT(frenchOnly.size(), 50u);
    }
    void TearDown() override {
        harness.reset();
        presenter.reset();
        world.reset();
    }
    void Speak(const std::string& language) {
        manager->SetActualLanguage(language);
        ASSERT_TRUE(manager->LoadNow());
        ASSERT_EQ(manager->ActualLanguage(), language);
    }
    // Every label under the named objects (hidden ones too: popups not open yet) that reads French;
    // with no names, every label of the world.
    std::vector<std::string> FrenchLabels(const std::set<std::string>& roots) {
        std::vector<std::string> found;
        for (Engine::Text* t : world->World().FindObjectsOfType<Engine::Text>(true))
            // A language is offered under its own name ("Français") whatever the interface speaks.
            if ((roots.empty() || Under(&t->GetGameObject(), roots)) && !Under(&t->GetGameObject(), {"LanguageChoice"}) && (LooksFrench(t->text) || frenchOnly.count(t->text)))
                found.push_back(PathOf(&t->GetGameObject()) + ": " + t->text);
        return found;
    }

    RovanterTest::TempDir home;
    Engine::Settings settings;
    std::optional<StartupWorld> world;
    std::optional<ScenarioPresenter> presenter;
    std::optional<Engine::Harness> harness;
    Orvik::Utility::ContentManager* manager = nullptr;
    int launched = 0;
    std::set<std::string> frenchOnly;
};

TEST(InterfaceLanguageDetector, TellsFrenchFromEnglish) {
    struct Case {
        const char* text;
        bool french;
    };
    for (const Case c : {Case{"Réessayer", true}, Case{"Passer", true}, Case{"Vous avez réussi", true}, Case{"Le parcours continue.", true},
                         Case{"Skip", false}, Case{"Well done!", false}, Case{"The tour goes on.", false}, Case{"12 %", false},
                         Case{"\u2715", false}, Case{"Menu", false}})
        EXPECT_EQ(LooksFrench(c.text), c.french) << c.text;
}

TEST_F(InterfaceLanguage, NoInterfaceTextIsLeftInFrench) {
    // The menu, its loading panel, its notice and its uninstall confirmation.
    ASSERT_TRUE(world->World().LoadSceneNow(kMenuSceneName));
    harness->Frames(2);
    std::vector<std::string> french = FrenchLabels({"Canvas"});
    if (Engine::GameObject* uninstall = harness->Find("Canvas/List/Viewport/Content/Scenario2/UninstallButton")) {
        uninstall->GetComponent<Engine::Button>()->SetInteractable(true);
        harness->Tap(*uninstall);
        harness->Frames(2);
        for (const std::string& f : FrenchLabels({"UninstallPopup"})) french.push_back(f);
    }
    ScenarioDataBase* db = ScenarioDataBase::Instance();
    ASSERT_NE(db, nullptr);
    for (const std::string* text : {&db->TextTitleInternetRequired, &db->TextInternetRequired, &db->TextTitleNetworkError, &db->TextNetworkError})
        if (LooksFrench(*text)) french.push_back("database: " + *text);

    // A scene of a French scenario: its template and the in-scene menu, settings and bag.
    db->DestroyScenarioDataBase();
    harness->Frames(2);
    ScenarioDataBase& played = world->Database(2);
    played.StartInit();
    ASSERT_TRUE(harness->Until([&] { return launched > 0; }, 60)) << "no first scene";
    harness->Frames(2);
    presenter->Menu().settings->Press();
    harness->Frames(2);
    for (const std::string& f : FrenchLabels({"SceneTemplate", "InSceneMenu"})) french.push_back(f);

    // A problem's notice, and the end screen.
    FlowHooks* hooks = world->World().GetService<FlowHooks>();
    ASSERT_NE(hooks, nullptr);
    hooks->showProblem("the scene \"x\" goes on to no scene of the scenario");
    hooks->prepareArPopups("", "", "");
    harness->Frames(2);
    for (const std::string& f : FrenchLabels({"Notices"})) french.push_back(f);
    Engine::GameObject& endCanvas = Engine::UI::CreateCanvas(*world->World().ActiveScene(), "EndCanvas").GetGameObject();
    EndScreenValues values;
    values.scenarioTitle = "Tour 2";
    values.coins = 3;
    BuildEndScreen(endCanvas, values);
    values.coins = 1;
    values.items = {{"Compass", nullptr}};
    BuildEndScreen(endCanvas, values);
    for (const std::string& f : FrenchLabels({"EndScreen"})) french.push_back(f);

    std::ostringstream list;
    for (const std::string& f : french) list << "\n  " << f;
    EXPECT_TRUE(french.empty()) << "French left in the English interface:" << list.str();
}

// Each game's scene as built, in English: its template, tutorial included, and everything the game
// builds itself (titles, buttons, placeholders, notices, hidden pages too) speak English.
TEST_F(InterfaceLanguage, EveryGamesSceneAsBuiltSpeaksEnglish) {
    std::vector<std::string> french;
    for (const SceneTypeInfo& type : AllGames().SceneTypes()) {
        if (!world->World().LoadSceneNow(type.type)) {
            ADD_FAILURE() << type.type << " does not load";
            continue;
        }
        harness->Frames(2);
        for (const std::string& f : FrenchLabels({})) {
            // The scenario's own words a scene is built with until its record fills them (a
            // sample question, its answers, a speaker, a recipe) are content, in the scenario's
            // language; so are the accented letters of the answer keyboard, and the piano's note
            // names, which match the score the scenario draws.
            const std::string path = f.substr(0, f.find(": "));
            const std::string name = path.substr(path.rfind('/') + 1);
            const std::string text = f.substr(path.size() + 2);
            static const std::set<std::string> content{"Question", "Speaker", "AnswerText", "Target", "NavigationText"};
            const bool answer = path.find("/Answers/") != std::string::npos || path.find("/Narration/") != std::string::npos ||
                                path.find("/Question/") != std::string::npos;
            const bool letter = path.find("/Keyboard/") != std::string::npos && text.size() <= 2;
            const bool note = type.type.rfind("PianoGame", 0) == 0 && name == "Name";
            if (content.count(name) || answer || letter || note) continue;
            french.push_back(type.type + ": " + f);
        }
    }
    std::ostringstream list;
    for (const std::string& f : french) list << "\n  " << f;
    EXPECT_TRUE(french.empty()) << "French left in the games' English scenes:" << list.str();
}

// The code game and the written answer share a scene but not a rule: each tutorial tells its own,
// in the player's language.
TEST_F(InterfaceLanguage, TheCodeGameAndTheWrittenAnswerEachExplainTheirOwnRule) {
    struct Case {
        const char* type;
        const char* tutorial;
    };
    for (const Case c : {Case{"EncodeAnswer", "Touch the field, type your answer on the keyboard and confirm. A wrong answer loses the round."},
                         Case{"CodeGame", "Decipher the picture, type the answer on the keyboard and confirm. A wrong answer loses the round."}}) {
        ASSERT_TRUE(world->World().LoadSceneNow(c.type)) << c.type;
        harness->Frames(2);
        const auto* refs = Orvik::MiniGames::FindSceneTemplate(world->World());
        ASSERT_TRUE(refs != nullptr && refs->tutorialText) << c.type;
        EXPECT_EQ(refs->tutorialText->text, c.tutorial) << c.type;
    }
}

TEST_F(InterfaceLanguage, ChoosingALanguageInTheSettingsRefillsEveryLabelOnScreen) {
    ScenarioDataBase& played = world->Database(2);
    played.StartInit();
    ASSERT_TRUE(harness->Until([&] { return launched > 0; }, 60)) << "no first scene";
    harness->Frames(2);
    presenter->Menu().settings->Press();
    harness->Frames(2);
    // What every label of the interface says now, in English.
    auto snapshot = [&] {
        std::map<std::string, std::string> texts;
        for (Engine::Text* t : world->World().FindObjectsOfType<Engine::Text>(true))
            if (Under(&t->GetGameObject(), {"SceneTemplate", "InSceneMenu"}) && !Under(&t->GetGameObject(), {"LanguageChoice"}))
                texts[PathOf(&t->GetGameObject())] += t->text + "|";
        return texts;
    };
    const auto english = snapshot();
    ASSERT_EQ(english.at("Canvas/InSceneMenu/SettingsPopup/Window/Title"), "Settings|");

    // The player opens the language list and touches French.
    auto* dropDown = world->World().FindObjectOfType<Orvik::Utility::LanguageDropDown>();
    ASSERT_NE(dropDown, nullptr);
    Engine::GameObject* french = nullptr;
    for (auto& option : dropDown->options)
        if (option && option->LanguageCode == "fr") french = &option->GetGameObject();
    ASSERT_NE(french, nullptr);
    ASSERT_TRUE(harness->Tap(*harness->Find("Canvas/InSceneMenu/SettingsPopup/Window/LanguageChoice/Value")));
    harness->Frames(2);
    ASSERT_TRUE(harness->Tap(*french));
    harness->Frames(3);
    EXPECT_EQ(manager->ActualLanguage(), "fr");

    const auto now = snapshot();
    // Words that read the same in both languages.
    const std::set<std::string> same{"Menu|", "OK|", "X|"};
    int changed = 0;
    std::vector<std::string> stale;
    for (const auto& [path, text] : english) {
        if (now.at(path) != text) {
            ++changed;
            continue;
        }
        bool letters = false;
        for (char c : text) letters |= std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (letters && !same.count(text)) stale.push_back(path + ": " + text);
    }
    EXPECT_GT(changed, 20);
    std::ostringstream list;
    for (const std::string& s : stale) list << "\n  " << s;
    EXPECT_TRUE(stale.empty()) << "labels still in English after choosing French:" << list.str();
    EXPECT_EQ(now.at("Canvas/InSceneMenu/SettingsPopup/Window/Title"), "Réglages|");
}

}  // namespace

namespace {

// The settings of the in-scene menu, built over a game scene as the presenter builds it: the
// player opens the language list and touches a language.
void ChooseInTheSettings(Engine::Harness& h, Engine::World& world, const std::string& code) {
    auto* dropDown = world.FindObjectOfType<Orvik::Utility::LanguageDropDown>();
    ASSERT_NE(dropDown, nullptr);
    Engine::GameObject* option = nullptr;
    for (auto& o : dropDown->options)
        if (o && o->LanguageCode == code) option = &o->GetGameObject();
    ASSERT_NE(option, nullptr) << code;
    Engine::GameObject* open = dropDown->GetGameObject().Find("Value");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(h.Tap(*open));
    h.Frames(1);
    ASSERT_TRUE(h.Tap(*option)) << code;
}

// Every label on screen that shows `text` now.
std::vector<Engine::Text*> Showing(Engine::World& world, const std::string& text) {
    std::vector<Engine::Text*> found;
    for (Engine::Text* t : world.FindObjectsOfType<Engine::Text>())
        if (t->text == text) found.push_back(t);
    return found;
}

// A player who switches the language in the middle of a game reads the game's own titles,
// buttons and hints in the new language at once, and in the old one again on switching back.
TEST_F(InterfaceLanguage, ALanguageChosenMidSceneReachesTheGamesOwnLabelsAtOnce) {
    struct Case {
        const char* type;
        std::vector<std::pair<std::string, std::string>> labels;  // French, English
    };
    const std::string noCamera = "Aucune caméra n'est disponible sur cet appareil.\n"
                                 "Vous pouvez tout de même prendre le cadre en photo, ou passer l'épreuve.";
    const std::string noCameraEnglish = "No camera is available on this device.\nYou can still take a photo of the frame, or skip this step.";
    const Case cases[] = {
        {"Memory", {{"Retrouvez les paires", "Find the pairs"}}},
        {"JigsawPuzzle", {{"Reconstituez la photo", "Put the photo back together"}}},
        {"SlidingPuzzle", {{"Remettez la photo en ordre", "Put the photo back in order"}}},
        {"7Mistakes", {{"Trouvez les différences", "Spot the differences"}}},
        {"BrainTeaser", {{"Faites sortir la charrette rouge par la porte", "Get the red cart out through the gate"}}},
        {"CombineGame", {{"Mélanger", "Mix"}, {"Vider", "Empty"}}},
        {"EncodeAnswer", {{"Touchez ici pour répondre…", "Tap here to answer…"}}},
        {"BlowGameClick", {{"Souffler", "Blow"}}},
        {"Painter", {{"Pinceau", "Brush"}, {"Gomme", "Eraser"}, {"Terminer", "Finish"}}},
        {"Photobooth", {{"Changer de caméra", "Switch camera"}, {noCamera, noCameraEnglish}}},
        {"ScanAR", {{"Aperçu sans caméra : le contenu est montré sur l'image à viser.",
                     "Preview without a camera: the content is shown on the picture to aim at."}}},
        {"Dialog", {{"Suivant  ›", "Next  ›"}}},
    };
    Speak("fr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(world->World().LoadSceneNow(c.type));
        harness->Frames(2);
        Engine::Canvas* canvas = world->World().FindObjectOfType<Engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        BuildInSceneMenu(canvas->GetGameObject()).settings->Press();
        harness->Frames(2);
        std::vector<std::vector<Engine::Text*>> shown;
        for (const auto& [french, english] : c.labels) {
            shown.push_back(Showing(world->World(), french));
            EXPECT_FALSE(shown.back().empty()) << "no label reads \"" << french << "\" before the switch";
        }
        for (const char* code : {"en", "fr"}) {
            ChooseInTheSettings(*harness, world->World(), code);
            ASSERT_EQ(manager->ActualLanguage(), code);
            // In the frame of the touch, not with the next scene.
            for (size_t i = 0; i < c.labels.size(); ++i) {
                const std::string& expected = std::string(code) == "en" ? c.labels[i].second : c.labels[i].first;
                for (Engine::Text* label : shown[i]) EXPECT_EQ(label->text, expected) << PathOf(&label->GetGameObject());
            }
        }
    }
}

// A label whose object was copied or destroyed before the switch: the copy follows, the
// destroyed one is let go (a listener left behind would reach freed memory under the sanitizer).
TEST_F(InterfaceLanguage, LabelsCopiedOrDestroyedBeforeASwitchNeitherCrashNorLinger) {
    Speak("fr");
    ASSERT_TRUE(world->World().LoadSceneNow("Memory"));
    harness->Frames(2);
    const int listening = manager->OnIsLoadingDoneChanged.Count();
    std::vector<Engine::Text*> titles = Showing(world->World(), "Retrouvez les paires");
    ASSERT_EQ(titles.size(), 1u);
    Engine::GameObject& copy = world->World().Instantiate(titles[0]->GetGameObject(), titles[0]->GetGameObject().Parent());
    harness->Frames(1);
    world->World().Destroy(&titles[0]->GetGameObject());
    harness->Frames(1);
    EXPECT_EQ(manager->OnIsLoadingDoneChanged.Count(), listening) << "the copy took the place of the one destroyed";

    Engine::Canvas* canvas = world->World().FindObjectOfType<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    BuildInSceneMenu(canvas->GetGameObject()).settings->Press();
    harness->Frames(2);
    ChooseInTheSettings(*harness, world->World(), "en");
    EXPECT_EQ(copy.GetComponent<Engine::Text>()->text, "Find the pairs");

    // Leaving the scene lets every label of it go.
    ASSERT_TRUE(world->World().LoadSceneNow(kMenuSceneName));
    harness->Frames(2);
    Speak("fr");
}

}  // namespace

namespace {

// A game's title the scenario gives is the author's words: a language chosen mid-scene leaves it
// as written instead of putting back the game's default title.
TEST_F(InterfaceLanguage, AnAuthorsTitleStaysWhenTheLanguageChanges) {
    Speak("fr");
    ScenarioDataBase& played = world->Database(3);
    played.StartInit();
    ASSERT_TRUE(harness->Until([&] { return launched > 0; }, 60)) << "no first scene";
    harness->Frames(2);
    const std::string authored = "Retrouvez les paires de tampons du carnet de voyage";
    ASSERT_EQ(Showing(world->World(), authored).size(), 1u) << "the memory game shows the scenario's title";
    presenter->Menu().settings->Press();
    harness->Frames(2);
    for (const char* code : {"en", "fr"}) {
        ChooseInTheSettings(*harness, world->World(), code);
        ASSERT_EQ(manager->ActualLanguage(), code);
        EXPECT_EQ(Showing(world->World(), authored).size(), 1u) << code;
        EXPECT_TRUE(Showing(world->World(), "Find the pairs").empty()) << code;
        EXPECT_TRUE(Showing(world->World(), "Retrouvez les paires").empty()) << code;
    }
}

// The stage list between stages: each stage's status is put again in a language chosen there.
TEST_F(InterfaceLanguage, TheStageListTellsItsStatusesInALanguageChosenOnIt) {
    ScenarioDataBase& played = world->Database(2);
    played.StartInit();
    ASSERT_TRUE(harness->Until([&] { return launched > 0; }, 60)) << "no first scene";
    Speak("fr");
    ASSERT_TRUE(world->World().LoadSceneNow(kStageMapSceneName));
    harness->Frames(2);
    const char* statuses[] = {"stage-locked", "stage-to-do", "stage-next", "stage-solved", "stage-in-progress", "stage-revisited", "stage-in-range"};
    // Every stage's label ends with one of the statuses of the language in force.
    auto stageLabels = [&] {
        std::vector<std::string> labels;
        for (Engine::Text* t : world->World().FindObjectsOfType<Engine::Text>())
            if (Engine::GameObject* button = t->GetGameObject().Parent(); button && button->Parent() && button->Parent()->name == "Stages")
                labels.push_back(t->text);
        return labels;
    };
    auto endsWithAStatus = [&](const std::string& label) {
        for (const char* key : statuses) {
            const std::string status = " — " + Orvik::Utility::InterfaceText(world->World(), key, "");
            if (label.size() >= status.size() && label.compare(label.size() - status.size(), status.size(), status) == 0) return true;
        }
        return false;
    };
    ASSERT_FALSE(stageLabels().empty()) << "the scenario's stages are listed";
    for (const std::string& label : stageLabels()) EXPECT_TRUE(endsWithAStatus(label)) << label;
    Engine::Canvas* canvas = world->World().FindObjectOfType<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    BuildInSceneMenu(canvas->GetGameObject()).settings->Press();
    harness->Frames(2);
    for (const char* code : {"en", "fr"}) {
        ChooseInTheSettings(*harness, world->World(), code);
        ASSERT_EQ(manager->ActualLanguage(), code);
        for (const std::string& label : stageLabels()) EXPECT_TRUE(endsWithAStatus(label)) << code << ": " << label;
    }
}

}  // namespace
