/*
 * Loads the Dialog scene, configures it from text assets and checks the choice of language, the
 * walk between blocks, the letter-by-letter reveal and the end. SetUp loads the scene and finds
 * the game; a test then calls Launch, which carries a record and a scenario through a
 * ScenarioUpdater into Configure, before it taps or reads anything. Taps go through the harness to
 * the buttons, so their interactable state counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/framework/scene_template.h"
#include "narrative/dialog/dialog_game.h"

namespace {
using Orvik::MiniGames::Dialog;

// The language is what the choice of texts depends on. The key has no say in it, nor in the order,
// as one of the cases below shows.
Rovanter::Asset TextAsset(std::string key, std::string value, std::string language) {
    Rovanter::Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType("Text");
    a.language = std::move(language);
    return a;
}

struct DialogFixture : testing::Test {
    Engine::Harness h;
    Dialog* game = nullptr;
    Orvik::MiniGames::SceneTemplateRefs refs;

    void SetUp() override {
        h.world().RegisterScene({"Dialog", "", [](Engine::Scene& s) { Rovanter::Dialog::BuildScene(s, {"Dialog", false}); }});
        ASSERT_TRUE(h.world().LoadSceneNow("Dialog"));
        h.Frames(2);
        game = h.world().FindObjectOfType<Dialog>();
        ASSERT_NE(game, nullptr);
        refs = *Orvik::MiniGames::FindSceneTemplate(h.world());
    }
    // Configures the scene from texts, as the flow does with a scene record.
    void Launch(std::vector<Rovanter::Asset> assets, std::string language = "fr") {
        Rovanter::Scene record;
        record.key = "dialog-1";
        record.type = "Dialog";
        record.assets = std::move(assets);
        Rovanter::Scenario scenario;
        scenario.language = std::move(language);
        // The game is handed over in the initialiser, so the updater already has it when the
        // record arrives.
        auto& updater = h.world().CreateObject("updater").AddComponentWith<Rovanter::ScenarioUpdater>(
            [&](Rovanter::ScenarioUpdater& u) { u.game = game; });
        // This has to come before Configure, which takes only the updater and so finds the record
        // and the scenario through it.
        updater.LaunchScene(record, scenario);
        Rovanter::Dialog::Configure(updater);  // the step itself: the updater's dispatch comes from the registry
        h.Frames(2);
    }
    // The result is asserted where the button must respond, and ignored where a disabled button is
    // tapped on purpose.
    bool TapNext() { return h.Tap(game->nextButton->GetGameObject()); }
    bool TapPrevious() { return h.Tap(game->previousButton->GetGameObject()); }
    // The bubble is the parent of the text's object, so the touch lands on the balloon and not on
    // a button.
    bool TapBubble() { return h.Tap(*game->text->GetGameObject().Parent()); }
    // Reads the typewriter's own Text, which holds less than the block while letters are still
    // coming; game->text has the whole block from the start.
    std::string Shown() const { return game->typewriter->GetComponent<Engine::Text>()->text; }
};

TEST_F(DialogFixture, TakesTheTextsOfTheScenariosLanguageInAssetOrder) {
    struct Case {
        const char* name;
        std::vector<Rovanter::Asset> assets;
        std::string language;
        std::vector<std::string> blocks;
        const char* warning;  // empty: none
    };
    // The choice falls back in steps: the texts in the scenario's language, else those in another
    // language with a warning, else a single "…" with a warning. Asset order is kept: "text-2"
    // stands before "text-1" in the list, so "deux" is read before "un".
    const Case cases[] = {
        {"two languages",
         {TextAsset("b", "Bonjour", "fr"), TextAsset("a", "Hello", "en"), TextAsset("c", "Au revoir", "fr")},
         "fr",
         {"Bonjour", "Au revoir"},
         ""},
        {"keys are not looked at", {TextAsset("text-2", "deux", "en"), TextAsset("text-1", "un", "en")}, "en", {"deux", "un"}, ""},
        {"no text in the scenario's language", {TextAsset("a", "Hallo", "de")}, "fr", {"Hallo"}, "no text in the scenario's language"},
        {"no text at all", {}, "fr", {"…"}, "no text to show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        // Every case configures the same scene again, so a block left from the case before would
        // show up in textBlocks, and currentBlock has to return to 0.
        Launch(c.assets, c.language);
        EXPECT_EQ(game->textBlocks, c.blocks);
        EXPECT_EQ(game->currentBlock, 0);
        EXPECT_EQ(game->text->text, c.blocks.front());
        if (*c.warning) {
            EXPECT_TRUE(h.log().ContainsSubstring(c.warning));
            EXPECT_TRUE(h.log().ContainsSubstring("dialog-1")) << "the warning names the scene";
        }
    }
}

TEST_F(DialogFixture, AOneBlockDialogEndsAtTheFirstNext) {
    Launch({TextAsset("t", "Seul bloc.", "fr")});
    ASSERT_TRUE(TapNext());
    EXPECT_TRUE(h.log().ContainsSubstring("End of Dialog"));
    EXPECT_FALSE(game->nextButton->interactable) << "next stays visible but no longer responds";
    EXPECT_TRUE(game->nextButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(refs.loading && refs.loading->ActiveSelf()) << "without rewards the scene is left at once";
    // Drops the message of the first tap, so that a second "End of Dialog" could only come from
    // the tap that follows.
    h.log().Clear();
    TapNext();
    EXPECT_FALSE(h.log().ContainsSubstring("End of Dialog")) << "a disabled button ends nothing twice";
}

TEST_F(DialogFixture, PreviousAndNextWalkTheBlocks) {
    Launch({TextAsset("1", "un", "fr"), TextAsset("2", "deux", "fr"), TextAsset("3", "trois", "fr")});
    EXPECT_FALSE(game->previousButton->interactable) << "nothing before the first block";
    TapPrevious();
    EXPECT_EQ(game->currentBlock, 0);
    // Calls the method itself, past the disabled button, to show that the game keeps the lower
    // bound too.
    game->PreviousTextBlock();
    EXPECT_EQ(game->currentBlock, 0) << "previous on the first block does nothing";
    struct Step {
        bool next;
        int block;
        const char* text;
        const char* counter;
    };
    // currentBlock counts from 0 and the counter from 1, so block 1 of three reads "2 / 3". The
    // step back in the middle checks that the counter goes down as well as up.
    const Step steps[] = {{true, 1, "deux", "2 / 3"}, {false, 0, "un", "1 / 3"}, {true, 1, "deux", "2 / 3"}, {true, 2, "trois", "3 / 3"}};
    for (const Step& s : steps) {
        ASSERT_TRUE(s.next ? TapNext() : TapPrevious());
        EXPECT_EQ(game->currentBlock, s.block);
        EXPECT_EQ(game->text->text, s.text) << "the label holds the block in full";
        EXPECT_EQ(game->blockCounter->text, s.counter);
    }
    // Showing the last block is not yet the end: that takes one more next, as the one-block test
    // shows.
    EXPECT_FALSE(h.log().ContainsSubstring("End of Dialog"));
}

TEST_F(DialogFixture, ABlockAppearsLetterByLetterAndATouchShowsItWhole) {
    // Long enough to be still incomplete after the 0.3 seconds below; a short block could finish
    // first, and the checks on partial text would then fail.
    const std::string block = "Une très longue phrase écrite à la main, lettre après lettre.";
    Launch({TextAsset("1", "Court.", "fr"), TextAsset("2", block, "fr")});
    TapNext();
    ASSERT_EQ(game->text->text, block);
    const auto& reveal = *game->typewriter;
    EXPECT_FALSE(reveal.IsComplete());
    const size_t early = reveal.Revealed();
    h.Seconds(0.3f);
    EXPECT_GT(reveal.Revealed(), early) << "the letters keep coming";
    EXPECT_NE(Shown(), block);
    EXPECT_TRUE(Shown().starts_with("Une")) << Shown();
    ASSERT_TRUE(TapBubble());
    EXPECT_TRUE(reveal.IsComplete());
    EXPECT_EQ(Shown(), block);
    EXPECT_EQ(game->currentBlock, 1) << "the touch shows the block; it does not turn it";
    TapPrevious();
    EXPECT_EQ(Shown(), "Court.") << "a block already read comes back whole";
}

TEST_F(DialogFixture, TheSolverReadsToTheEnd) {
    Launch({TextAsset("1", "un", "fr"), TextAsset("2", "deux", "fr")});
    EXPECT_TRUE(Rovanter::Dialog::Solve(h));
    // The log is checked beside the solver's result, so the game itself must have come to its end.
    EXPECT_TRUE(h.log().ContainsSubstring("End of Dialog"));
}

}  // namespace
