/*
 * Plays the recipe puzzle as a player would: a scene record is filled by hand, launched, then
 * worked with simulated drags and taps, after which the game's state, error count and log are
 * read. The order of calls matters: Load builds a fresh scene, Soup or the test's own lines fill
 * its record, Launch starts play, and Put and Combine act on the running game. Between them the
 * cases cover ordered and unordered recipes, one pot or several slots, the layout of the grid,
 * records that are warned about or refused, and the solver.
 */
#include <gtest/gtest.h>

#include "../played_scene.h"
#include "minigames/puzzles/combine/combine_game.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/puzzles/combine/descriptor.h"

namespace {
using Orvik::MiniGames::CombineGame;
using Orvik::MiniGames::ComponentButton;
using Orvik::MiniGames::GameState;
using RovanterTest::PlayedScene;

// Works on a copy of the descriptor and swaps its build step for one that passes the slot count
// on. The count is captured by value because the lambda runs long after this call has returned.
Rovanter::GameDescriptor WithSlots(int slots) {
    Rovanter::GameDescriptor d = Rovanter::Combine::Descriptor();
    d.build = [slots](Engine::Scene& scene, const Rovanter::GameSceneOptions& options) {
        Rovanter::Combine::BuildSceneWith(scene, options, slots);
    };
    return d;
}

struct CombineFixture : testing::Test {
    // Held by pointer so that a test looping over cases can throw the whole scene away and start
    // the next case with no errors or placed components left over.
    std::unique_ptr<PlayedScene> s;
    // Set by a launch and not cleared by Load, so after a new Load it must not be used until the
    // next launch.
    CombineGame* game = nullptr;

    void Load(int slots = 0) {
        s.reset();  // the old scene's log capture goes before the new one starts
        s = std::make_unique<PlayedScene>(WithSlots(slots));
    }
    // Three right components ranked 3, 1, 2 ("rang-a" is third) and one decoy.
    void Soup(const std::string& ordered) {
        // The scene's tag decides whether the order counts: "true" makes an ordered recipe,
        // "false" an unordered one.
        s->scene.tag = ordered;
        s->Value("data-targetedcomponent", "La soupe du pêcheur", "", "Text");
        const std::pair<const char*, const char*> right[] = {{"a", "3"}, {"b", "1"}, {"c", "2"}};
        int shade = 0;
        for (const auto& [name, rank] : right) {
            // The shade is raised before it is used, so the reds are 60, 120 and 180 and the three
            // pictures differ.
            s->Picture(std::string("image-component-") + name, Engine::Color::Rgba8(60 * ++shade, 100, 100));
            s->Value(std::string("rang-") + name, rank, std::string("image-component-") + name, "Text");
        }
        // With no "rang-" value pointing at it, this picture becomes a decoy, and the game names
        // its component "false". That is the name the tests pass to Put.
        s->Picture("image-component-decoy", Engine::Color::Rgba8(20, 20, 200));
    }
    void Launch() {
        // Errors are counted against this allowance. A test that needs its own, such as 2, sets it
        // before launching and keeps it, since 10 replaces only a zero.
        if (s->scene.authorizedAttempt == 0) s->scene.authorizedAttempt = 10;
        game = s->Launch<CombineGame>("CombineGame");
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // next line.
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(s->Play());
        ASSERT_EQ(game->State(), GameState::PLAY);
    }
    // Inactive buttons are passed over, so when two buttons carry the same name the first one
    // still active is returned. Gives null when none is left.
    ComponentButton* Button(const std::string& name) {
        for (auto& b : game->componentButtons)
            if (b && b->GetGameObject().ActiveInHierarchy() && b->linkedComponent && b->linkedComponent->componentName == name) return b.Get();
        return nullptr;
    }
    // Drags the component onto the slot (the pot by default), or onto a point.
    void Put(const std::string& name, size_t slot = 0) {
        ComponentButton* b = Button(name);
        ASSERT_NE(b, nullptr) << name << " is not in the grid";
        s->h.Drag(*s->h.ScreenPoint(b->GetGameObject()), *s->h.ScreenPoint(game->slots.at(slot)->GetGameObject()), 12);
        s->h.Seconds(0.2f);
    }
    void Combine() {
        ASSERT_TRUE(s->h.Tap(game->combineButton->GetGameObject()));
        s->h.Seconds(0.2f);
    }
    // A button counts only while the grid itself is its parent, so one that has been moved to
    // another parent is not included even if it is still shown.
    int InGrid() {
        int n = 0;
        for (auto& b : game->componentButtons)
            if (b && b->GetGameObject().ActiveInHierarchy() && b->GetGameObject().Parent() == &game->componentGrid->GetGameObject()) ++n;
        return n;
    }
};

TEST_F(CombineFixture, AnOrderedRecipeIsMadeInTheOrderOfItsRanksOnly) {
    struct Case {
        std::vector<std::string> put;
        bool wins;
    };
    // With a, b and c ranked 3, 1 and 2, putting in b, c, a gives 1, 2, 3 and wins. The others
    // give 3, 1, 2, then 2, 1, 3, then 1, 3, 2. The last one starts rightly and still fails.
    const Case cases[] = {
        {{"rang-b", "rang-c", "rang-a"}, true},
        {{"rang-a", "rang-b", "rang-c"}, false},
        {{"rang-c", "rang-b", "rang-a"}, false},
        {{"rang-b", "rang-a", "rang-c"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.put[0] + " " + c.put[1] + " " + c.put[2]);
        Load();
        Soup("true");
        Launch();
        EXPECT_TRUE(game->isOrdered);
        for (const auto& name : c.put) Put(name);
        EXPECT_EQ(InGrid(), 1) << "only the decoy is left";
        Combine();
        EXPECT_EQ(game->State(), c.wins ? GameState::WIN : GameState::PLAY);
        EXPECT_EQ(game->Errors(), c.wins ? 0 : 1);
        if (!c.wins) {
            // The three right components and the decoy are all offered again, so the player can
            // start over.
            EXPECT_EQ(InGrid(), 4) << "a failed recipe empties the pot";
            EXPECT_TRUE(game->componentsToRecipe.empty());
        }
    }
}

TEST_F(CombineFixture, AnyOrderWinsAnUnorderedRecipeButADecoyOrAMissingComponentFails) {
    struct Case {
        std::vector<std::string> put;
        bool wins;
    };
    // The failures are a full recipe with a decoy added, a decoy standing in for a missing
    // component, a component left out, and an empty pot.
    const Case cases[] = {
        {{"rang-a", "rang-b", "rang-c"}, true},
        {{"rang-c", "rang-a", "rang-b"}, true},
        {{"rang-b", "rang-c", "rang-a"}, true},
        {{"rang-a", "rang-b", "rang-c", "false"}, false},
        {{"rang-a", "false", "rang-c"}, false},
        {{"rang-a", "rang-b"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.put));
        Load();
        Soup("False");
        Launch();
        EXPECT_FALSE(game->isOrdered);
        for (const auto& name : c.put) Put(name);
        Combine();
        EXPECT_EQ(game->State(), c.wins ? GameState::WIN : GameState::PLAY);
        // Combining an empty pot is no free move: it costs one error like any other wrong recipe.
        EXPECT_EQ(game->Errors(), c.wins ? 0 : 1);
        if (c.wins) {
            EXPECT_TRUE(s->WinPopupShown());
        }
    }
}

TEST_F(CombineFixture, WhatGoesInShowsAboveThePotAndADropBesideItChangesNothing) {
    Load();
    Soup("false");
    Launch();
    const auto* list = s->h.world().FindObjectOfType<Orvik::MiniGames::DisplayListOfComponent>();
    ASSERT_NE(list, nullptr);
    Put("rang-a");
    Put("false");
    EXPECT_EQ(list->ListOfComponentAdded.size(), 2u);
    // The names are kept in the order they went in, which is what an ordered recipe is judged by.
    EXPECT_EQ(game->componentsToRecipe, (std::vector<std::string>{"rang-a", "false"}));
    ComponentButton* b = Button("rang-b");
    // The release point is offset from the combine button so that it lies on no slot. The
    // component must then return by itself.
    s->h.Drag(*s->h.ScreenPoint(b->GetGameObject()), *s->h.ScreenPoint(game->combineButton->GetGameObject()) + Engine::Vector2{0, -80}, 12);
    s->h.Seconds(0.2f);
    EXPECT_EQ(game->componentsToRecipe.size(), 2u);
    EXPECT_EQ(b->GetGameObject().Parent(), &game->componentGrid->GetGameObject()) << "back in the grid";
    EXPECT_EQ(InGrid(), 2);
    Combine();
    EXPECT_TRUE(list->ListOfComponentAdded.empty()) << "a failed recipe empties the row above the pot";
}

TEST_F(CombineFixture, TheAllowedAttemptsLoseTheGame) {
    Load();
    Soup("true");
    // Has to come before Launch, which would otherwise fill in 10. The empty pot is then the first
    // error and the lone decoy the second, which reaches the allowance.
    s->scene.authorizedAttempt = 2;
    Launch();
    Combine();
    EXPECT_EQ(game->State(), GameState::PLAY);
    Put("false");
    Combine();
    EXPECT_EQ(game->State(), GameState::LOSE);
}

TEST_F(CombineFixture, ADropOnAFilledSlotSendsItsComponentBackAndTakesItsPlace) {
    Load(3);
    Soup("false");
    Launch();
    ASSERT_EQ(game->slots.size(), 3u);
    EXPECT_FALSE(game->hasOneSlot);
    Put("rang-a", 0);
    Put("false", 1);
    // Slot 1 already holds the decoy here. The newcomer must replace it in the recipe too, leaving
    // rang-a and rang-b rather than three names.
    Put("rang-b", 1);
    EXPECT_EQ(game->componentsToRecipe, (std::vector<std::string>{"rang-a", "rang-b"}));
    EXPECT_NE(Button("false"), nullptr) << "the decoy is back in the grid";
    EXPECT_EQ(game->slots[1]->LinkedComponent.Get()->linkedComponent->componentName, "rang-b");
    Put("rang-c", 2);
    Combine();
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(CombineFixture, TheGridTakesOneRowForTwoRightComponentsAndTwoSpacedRowsForFour) {
    struct Case {
        int right;
        int rows;
        float spacing;
    };
    // Two components fit one row with a spacing of 40. Four make two rows of two, spread out to
    // 100, and six make two rows of three, back at 40.
    for (const Case& c : {Case{2, 1, 40}, Case{4, 2, 100}, Case{6, 2, 40}}) {
        SCOPED_TRACE(c.right);
        Load();
        s->scene.tag = "false";
        for (int i = 0; i < c.right; ++i) {
            s->Picture("image-component-" + std::to_string(i));
            // Ranks start at 0 here, and Launch still has to reach play, so a zero rank is
            // accepted.
            s->Value("rang-" + std::to_string(i), std::to_string(i), "image-component-" + std::to_string(i), "Text");
        }
        Launch();
        EXPECT_EQ(game->componentGrid->constraintCount, c.rows);
        EXPECT_EQ(game->componentGrid->spacing.x, c.spacing);
        EXPECT_EQ(InGrid(), c.right);
    }
}

// A recipe the player could never make: the scene is refused before it is shown as playable.
TEST_F(CombineFixture, ARecipeThatCannotBeMadeIsRefused) {
    struct Case {
        const char* what;
        // Runs after Soup, so each case adds its own trouble to a recipe that could otherwise be
        // made.
        std::function<void(PlayedScene&)> record;
        int slots;
        const char* logged;
    };
    const Case cases[] = {
        {"a rank for a component the grid lacks",
         [](PlayedScene& p) { p.Value("rang-z", "4", "image-component-z", "Text"); }, 0,
         "\"rang-z\" puts \"image-component-z\" in the recipe, but the grid has no such component"},
        {"a right component whose picture does not decode",
         [](PlayedScene& p) {
             // The last argument makes a picture that cannot be decoded. The rank that follows
             // still asks for it, so the recipe cannot be completed.
             p.Picture("image-component-broken", Engine::Color::White(), false);
             p.Value("rang-broken", "4", "image-component-broken", "Text");
         },
         0, "the recipe's component \"image-component-broken\" has no picture"},
        {"fewer slots than the recipe takes", [](PlayedScene&) {}, 2, "the recipe takes 3 components and the scene has 2 slots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.slots);
        Soup("true");
        c.record(*s);
        // Launched directly, since the fixture's Launch asserts that play begins, which a refused
        // scene must not do.
        game = s->Launch<CombineGame>("CombineGame");
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->IsRefused());
        EXPECT_TRUE(s->h.log().ContainsSubstring(std::string("the CombineGame step refuses scene \"scene-test\": ") + c.logged));
        s->Play();
        Combine();
        EXPECT_EQ(game->Errors(), 0) << "a refused scene takes no combine";
    }
    // Without a single ranked component there is nothing to make, so a grid of decoys is refused
    // as well.
    Load();
    s->scene.tag = "true";
    s->Picture("image-component-decoy");
    game = s->Launch<CombineGame>("CombineGame");
    EXPECT_TRUE(game->IsRefused()) << "only decoys";
    EXPECT_TRUE(s->h.log().ContainsSubstring("no \"image-component\" is in the recipe"));
}

TEST_F(CombineFixture, AWrongTagOrRankIsWarnedAndPlayed) {
    Load();
    Soup("maybe");
    // Soup records the target at index 0, the first picture at 1 and its rank at 2, so this index
    // depends on the order of the calls there.
    s->scene.assets[2].value = "first";  // rang-a
    Launch();
    EXPECT_FALSE(game->isOrdered);
    EXPECT_TRUE(s->h.log().ContainsSubstring("\"tag\": \"maybe\" is not true or false"));
    EXPECT_TRUE(s->h.log().ContainsSubstring("the rank \"first\" is not a whole number"));
    EXPECT_FALSE(game->IsRefused());
}

TEST_F(CombineFixture, AGridOfFarTooManyComponentsIsCut) {
    Load();
    Soup("false");
    // Together with Soup's four pictures this makes 44, of which 16 are kept. The extras come
    // last, so they are the ones cut.
    for (int i = 0; i < 40; ++i) s->Picture("image-component-extra-" + std::to_string(i));
    Launch();
    EXPECT_EQ(static_cast<int>(game->componentButtons.size()), Rovanter::Combine::kMostComponents);
    EXPECT_TRUE(s->h.log().ContainsSubstring("more than 16 components; this one is left out"));
    const Engine::Rect table = game->componentGrid->GetComponent<Engine::RectTransform>()->WorldRect();
    for (auto& b : game->componentButtons) {
        const Engine::Rect at = b->rectTransform()->WorldRect();
        // Two opposite corners inside the table are enough, since both rectangles are upright.
        EXPECT_TRUE(table.Contains({at.x, at.y}) && table.Contains({at.x + at.width, at.y + at.height})) << "on the table";
    }
    for (const char* name : {"rang-a", "rang-b", "rang-c"}) Put(name);
    Combine();
    EXPECT_EQ(game->State(), GameState::WIN) << "the recipe, listed first, is kept";
}

TEST_F(CombineFixture, AComponentTheRecipeTakesTwiceHasTwoButtonsAndNeedsBoth) {
    Load();
    Soup("false");
    Launch();
    // Content no record can give (its components come once each), given by hand.
    Orvik::MiniGames::CombineGameData data;
    data.TargetedComponent.Name = "Pain";
    // The recipe takes two of the first component and one of the second, hence three buttons in
    // the grid.
    data.Components = {{"farine", 2, 1, true, Orvik::MiniGames::Drawn::Symbol(0)}, {"sel", 1, 2, true, Orvik::MiniGames::Drawn::Symbol(1)}};
    game->SetGameContent(data);
    s->h.Frames(1);
    EXPECT_EQ(InGrid(), 3);
    Put("farine");
    Put("sel");
    Combine();
    EXPECT_EQ(game->Errors(), 1) << "one flour of two";
    // The failed attempt emptied the pot, so all three go in again. The second call finds the
    // other button of that name.
    Put("farine");
    Put("farine");
    Put("sel");
    Combine();
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(CombineFixture, TheSolverMakesTheRecipeByDrags) {
    // Covers both layouts, the single pot and one slot per component. Having no errors shows that
    // the solver's first combine was right.
    for (int slots : {0, 3}) {
        SCOPED_TRACE(slots);
        Load(slots);
        Soup("true");
        Launch();
        EXPECT_TRUE(Rovanter::Combine::Solve(s->h));
        EXPECT_EQ(game->State(), GameState::WIN);
        EXPECT_EQ(game->Errors(), 0);
    }
}

TEST_F(CombineFixture, TheWrongKindOfGameIsWarned) {
    Load();
    EXPECT_TRUE(s->WrongKindWarned("CombineGame", "combineGame"));
}

}  // namespace
