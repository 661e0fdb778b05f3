/*
 * Writes small string tables to a temporary folder and checks how ContentManager loads them, what
 * it shows when a key or a whole table is missing, and how labels and the loading screen react.
 * The fixture picks a language but loads nothing, so a test starts the load itself and can look at
 * the state before it. A missing key falls back to the other language and then to a visible
 * marker, while a table that cannot be used sends the manager to fr.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "narrative/localisation/content_manager.h"
#include "narrative/localisation/files_loader.h"
#include "narrative/localisation/language_management.h"
#include "narrative/localisation/localized_ui_texts.h"

namespace {
using Orvik::Utility::ContentManager;

// A data folder of our own with tables written by the test.
struct TablesFixture : testing::Test {
    // The process id keeps test processes that run side by side out of each other's folder, which
    // TearDown deletes.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("l10n-test-" + std::to_string(::getpid()));
    Engine::Harness h;
    ContentManager* manager = nullptr;

    void SetUp() override {
        // The key "fr-only" is left out of the en table, so that a look-up in en has to fall back.
        Write("fr", R"(<t><s id="hello" text="Bonjour"/><s id="bye" text="Au revoir"/><s id="fr-only" text="Seulement"/></t>)");
        Write("en", R"(<t><s id="hello" text="Hello"/><s id="bye" text="Goodbye"/></t>)");
        manager = &h.world().CreateObject("strings").AddComponentWith<ContentManager>([&](ContentManager& m) {
            m.dataFolder = dir;
            m.IsStarted = true;  // the language is the test's, not the machine's
        });
        // Upper case on purpose: the table lies in the folder "en", and the first test reads the
        // code back as "en".
        manager->SetActualLanguage("EN");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& language, const std::string& xml) {
        std::filesystem::create_directories(dir / "L10n" / language);
        std::ofstream(dir / "L10n" / language / "QLOR_DEMO.xml") << xml;
    }
};

TEST_F(TablesFixture, BeforeAnyLoadThenTheLoadedTextsAndTheMissingKeyFallback) {
    EXPECT_EQ(manager->Text("hello"), "No Strings datas");
    EXPECT_EQ(manager->ActualLanguage(), "en") << "codes are kept in lower case";
    bool announced = false;
    // Added before LoadNow, because the announcement is expected during that call, with no frame
    // run in between.
    manager->OnIsLoadingDoneChanged.AddListener([&](bool done) { announced = done; });
    ASSERT_TRUE(manager->LoadNow());
    EXPECT_TRUE(announced);
    EXPECT_TRUE(manager->IsLoadingDone());
    EXPECT_EQ(manager->Text("hello"), "Hello");
    EXPECT_EQ(manager->Text("fr-only"), "Seulement") << "the other language's text first";
    EXPECT_EQ(manager->Text("nowhere"), "Missing_String : nowhere") << "then the key itself";
    // Looks up both missing keys a second time: four look-ups, but two warnings.
    manager->Text("fr-only");
    manager->Text("nowhere");
    EXPECT_EQ(h.log().Texts(Engine::LogLevel::Warning).size(), 2u) << "each missing key is logged once";
}

TEST_F(TablesFixture, ARefusedOrMissingTableLeavesTheBuiltInLanguage) {
    struct Case {
        const char* language;
        const char* xml;  // none: no file
        const char* error;
    };
    // A repeated key, broken XML, a language without a table and a string that is no language
    // code: all four end on fr, and only the message tells them apart.
    const Case cases[] = {
        {"en", "<t><s id=\"hello\" text=\"Hello\"/><s id=\"hello\" text=\"Again\"/></t>", "is refused: the key \"hello\" is given twice"},
        {"en", "<t><s id=", "is refused: not a well-formed XML document"},
        {"de", nullptr, "no string table"},
        {"../fr", nullptr, "is not a language code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Replaces the table SetUp wrote for that language. The fr table stays as it was, so the
        // fallback still has "Bonjour" to show.
        if (c.xml) Write(c.language, c.xml);
        h.log().Clear();
        manager->SetActualLanguage(c.language);
        // True even here, because a table was loaded in the end, though not the one asked for.
        EXPECT_TRUE(manager->LoadNow());
        EXPECT_TRUE(h.log().ContainsSubstring(c.error));
        EXPECT_EQ(manager->ActualLanguage(), "fr");
        EXPECT_EQ(manager->Text("hello"), "Bonjour");
    }
}

TEST_F(TablesFixture, ReadFilesLoadsOnALaterFrame) {
    // Run as a routine, the load is not finished when StartRoutine returns; two frames later it
    // is.
    manager->StartRoutine(manager->ReadFiles());
    EXPECT_FALSE(manager->IsLoadingDone());
    h.Frames(2);
    EXPECT_TRUE(manager->IsLoadingDone());
    EXPECT_EQ(manager->Text("bye"), "Goodbye");
}

TEST_F(TablesFixture, SwitchingLanguageRefillsEveryLabel) {
    ASSERT_TRUE(manager->LoadNow());
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(h.world().CreateScene("menu"), "Canvas");
    Engine::Text& a = Engine::UI::AddText(Engine::UI::CreateRect(canvas.GetGameObject(), "A"), "");
    Engine::Text& b = Engine::UI::AddText(Engine::UI::CreateRect(canvas.GetGameObject(), "B"), "");
    canvas.GetGameObject().AddComponentWith<Orvik::Dialog::LocalizedUITexts>([&](Orvik::Dialog::LocalizedUITexts& l) {
        l.textToGetFromXml = {{a, "hello"}, {b, "bye"}};
    });
    EXPECT_EQ(a.text, "Hello") << "filled when created";
    auto& management = canvas.GetGameObject().AddComponent<Orvik::Utility::LanguageManagement>();
    int loaded = 0;
    // Added after the first LoadNow, so that load is not counted.
    management.OnTextLoadingDone.AddListener([&] { ++loaded; });
    struct Case {
        const char* code;
        const char* hello;
        const char* bye;
    };
    // The count of loads after each row is 1, 2, 2, 3: "it" adds none, and the return to "fr"
    // loads again because en was in use.
    const Case cases[] = {{"fr", "Bonjour", "Au revoir"}, {"en", "Hello", "Goodbye"}, {"it", "Hello", "Goodbye"}, {"fr", "Bonjour", "Au revoir"}};
    for (const Case& c : cases) {
        management.ChangeCurrentLanguage(c.code);
        EXPECT_EQ(a.text, c.hello) << c.code;
        EXPECT_EQ(b.text, c.bye) << c.code;
    }
    EXPECT_EQ(manager->ActualLanguage(), "fr");
    EXPECT_EQ(loaded, 3) << "it is taken as en, which was already loaded";
}

}  // namespace

namespace {

TEST_F(TablesFixture, TheLoadingTextCountsItsFullStopsUntilTheTableIsIn) {
    // The destination holds one named object, so finding it later proves that the scene was
    // reached.
    h.world().RegisterScene({"Next", "", [](Engine::Scene& s) { s.CreateObject("arrived"); }});
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(h.world().CreateScene("loading"), "Canvas");
    Engine::Text& text = Engine::UI::AddText(Engine::UI::CreateRect(canvas.GetGameObject(), "Loading"), "");
    canvas.GetGameObject().AddComponentWith<Orvik::Utility::FilesLoader>([&](Orvik::Utility::FilesLoader& f) {
        f.loadingText = text;
        f.DestinationScene = "Next";
        f.delay = 0.5f;
    });
    std::vector<std::string> shown;
    // Each wait is slightly longer than the 0.5 second delay and so moves the stops on by one:
    // two, three, back to one, two. The surplus is 0.2 seconds over the four waits, too little for
    // an extra step.
    for (int i = 0; i < 4; ++i) {
        h.Seconds(0.55f);
        shown.push_back(text.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading..", "Loading...", "Loading.", "Loading.."}));
    // Four waits have passed without leaving the loading scene; the loaded table is what lets the
    // loader go on.
    ASSERT_TRUE(manager->LoadNow());
    h.Frames(3);
    EXPECT_NE(h.Find("arrived"), nullptr) << "on to the destination once the table is loaded";
}

}  // namespace
