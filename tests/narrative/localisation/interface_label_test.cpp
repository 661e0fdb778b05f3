// A label built in code follows the interface language: at once, in the copies made of it, and
// never after it is gone or once another writer has taken it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "narrative/localisation/content_manager.h"
#include "narrative/localisation/interface_label.h"
#include "narrative/localisation/language_management.h"

namespace {
using Orvik::Utility::ContentManager;
using Orvik::Utility::FollowInterfaceText;

// The canvas carries the LanguageManagement that Choose relies on. Both tables are on disk, but
// none is loaded until a test calls LoadNow, so labels can be built before or after the first
// load.
struct InterfaceLabelFixture : testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("label-test-" + std::to_string(::getpid()));
    Engine::Harness h;
    ContentManager* manager = nullptr;
    Engine::GameObject* canvas = nullptr;

    void SetUp() override {
        Write("fr", R"(<t><s id="title" text="Retrouvez les paires"/><s id="play" text="Jouer"/></t>)");
        Write("en", R"(<t><s id="title" text="Find the pairs"/><s id="play" text="Play"/></t>)");
        manager = &h.world().CreateObject("strings").AddComponentWith<ContentManager>([&](ContentManager& m) {
            // Set in the initialiser, so that the manager has the test's folder before any frame
            // runs.
            m.dataFolder = dir;
            m.IsStarted = true;
        });
        manager->SetActualLanguage("fr");
        canvas = &Engine::UI::CreateCanvas(h.world().CreateScene("game"), "Canvas").GetGameObject();
        canvas->AddComponent<Orvik::Utility::LanguageManagement>();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& language, const std::string& xml) {
        std::filesystem::create_directories(dir / "L10n" / language);
        std::ofstream(dir / "L10n" / language / "QLOR_DEMO.xml") << xml;
    }
    // Starts empty, so the words a test finds in it were put there afterwards.
    Engine::Text& Label(const std::string& name) { return Engine::UI::AddText(Engine::UI::CreateRect(*canvas, name), ""); }
    // The settings' way: the language management loads the chosen table.
    void Choose(const std::string& code) { canvas->GetComponent<Orvik::Utility::LanguageManagement>()->ChangeCurrentLanguage(code); }
};

TEST_F(InterfaceLabelFixture, ShowsTheBuiltInTextUntilATableIsLoadedThenFollowsEveryChoice) {
    // The "(intégré)" makes the built-in text differ from the one in the fr table, so the checks
    // before and after the load can tell which of the two is shown.
    Engine::Text& title = FollowInterfaceText(Label("Title"), "title", "Retrouvez les paires (intégré)");
    // For a button the call returns the button itself; the words are in the Text of its child
    // named "Text", fetched on the next line.
    Engine::Button& button = FollowInterfaceText(Engine::UI::CreateButton(*canvas, "Play", "", {0.5f, 0.5f}, {0, 0}, {300, 100}), "play", "Jouer");
    Engine::Text& play = *button.GetGameObject().Find("Text")->GetComponent<Engine::Text>();
    // No table has this key. Once a table is loaded, the built-in "Ailleurs" gives way to the
    // missing-key marker.
    Engine::Text& missing = FollowInterfaceText(Label("Missing"), "nowhere", "Ailleurs");
    h.Frames(1);
    EXPECT_EQ(title.text, "Retrouvez les paires (intégré)") << "no table yet";
    ASSERT_TRUE(manager->LoadNow());
    EXPECT_EQ(title.text, "Retrouvez les paires") << "the first table reaches the label";
    struct Case {
        const char* code;
        const char* title;
        const char* play;
    };
    // Goes back to en after fr, so a label that followed only its first change would fail.
    for (const Case c : {Case{"en", "Find the pairs", "Play"}, Case{"fr", "Retrouvez les paires", "Jouer"}, Case{"en", "Find the pairs", "Play"}}) {
        Choose(c.code);
        EXPECT_EQ(title.text, c.title) << c.code;
        EXPECT_EQ(play.text, c.play) << c.code;
        EXPECT_EQ(missing.text, "Missing_String : nowhere") << "as InterfaceText shows a key no table has";
    }
}

TEST_F(InterfaceLabelFixture, ALabelAnotherWriterTookOrThatSwitchedKeysShowsWhatItShould) {
    ASSERT_TRUE(manager->LoadNow());
    Engine::Text& title = FollowInterfaceText(Label("Title"), "title", "Retrouvez les paires");
    Engine::Text& hint = FollowInterfaceText(Label("Hint"), "title", "Retrouvez les paires");
    h.Frames(1);
    // Written straight into the Text, without a word to the label, which must still leave it alone
    // at the next change of language.
    title.text = "Le trésor du capitaine";  // the scene record's own title
    // A second call on the same Text changes the key of the label already there. A second
    // InterfaceLabel would leave two of them writing to one Text, one for "title" and one for
    // "play".
    FollowInterfaceText(hint, "play", "Jouer");  // the game's state now asks for another text
    EXPECT_EQ(hint.text, "Jouer");
    EXPECT_EQ(hint.GetGameObject().GetComponents<Orvik::Utility::InterfaceLabel>().size(), 1u) << "one label, its key changed";
    Choose("en");
    EXPECT_EQ(title.text, "Le trésor du capitaine") << "an author's words are not replaced by the default";
    EXPECT_EQ(hint.text, "Play");
}

TEST_F(InterfaceLabelFixture, ACopyFollowsOnItsOwnAndADestroyedLabelNoLongerListens) {
    ASSERT_TRUE(manager->LoadNow());
    // Taken before any label exists, so finding the same number at the end means that every
    // listener added in between is gone.
    const int before = manager->OnIsLoadingDoneChanged.Count();
    Engine::Text& original = FollowInterfaceText(Label("Title"), "title", "Retrouvez les paires");
    Engine::GameObject& hidden = Engine::UI::CreateRect(*canvas, "Hidden").GetGameObject();
    // Hidden before the label is added under it, so that the label is built beneath an inactive
    // parent.
    hidden.SetActive(false);
    Engine::Text& later = FollowInterfaceText(Engine::UI::AddText(Engine::UI::CreateRect(hidden, "Later"), ""), "play", "Jouer");
    // Made while the original still has its label. The copy has to listen for itself, since the
    // original is destroyed further down and the copy must go on following.
    Engine::GameObject& copy = h.world().Instantiate(original.GetGameObject(), canvas);
    Engine::Text& copied = *copy.GetComponent<Engine::Text>();
    h.Frames(1);

    Choose("en");
    EXPECT_EQ(original.text, "Find the pairs");
    EXPECT_EQ(copied.text, "Find the pairs");
    // A label built hidden takes the language in force when it is first shown.
    hidden.SetActive(true);
    // Read with no frame in between: showing the parent is enough to bring the label up to date,
    // although the language changed while it was hidden.
    EXPECT_EQ(later.text, "Play");

    h.world().Destroy(&original.GetGameObject());
    // A frame passes after Destroy, so that the next change of language comes when the original is
    // gone.
    h.Frames(1);
    Choose("fr");
    EXPECT_EQ(copied.text, "Retrouvez les paires") << "the copy outlives its original";
    EXPECT_EQ(later.text, "Jouer");

    h.world().Destroy(&copy);
    // Destroying the parent takes the label under it as well. With the original and the copy, that
    // accounts for all three labels of this test.
    h.world().Destroy(&hidden);
    h.Frames(1);
    EXPECT_EQ(manager->OnIsLoadingDoneChanged.Count(), before) << "every label let its listener go";
    Choose("en");  // nothing left to refill, nothing to reach a destroyed label
}

}  // namespace
