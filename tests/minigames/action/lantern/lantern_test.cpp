/*
 * Plays the lantern game through real taps: lighting each lantern wins, and touches on the water
 * count as errors until the fifth one loses. The fixture builds the scene, finds the game and its
 * template parts, and Play closes the tutorial, which otherwise swallows the touches. Tests then
 * tap lanterns or water and read the game's counts and state.
 */
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "minigames/action/lantern/lantern_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace {
using Orvik::MiniGames::GameState;
using Rovanter::Lantern::LanternGame;

struct LanternFixture : testing::Test {
    Engine::Harness h;
    LanternGame* game = nullptr;
    Orvik::MiniGames::SceneTemplateRefs refs;

    void SetUp() override {
        // The scene has to be registered under this name before LoadSceneNow can build it.
        h.world().RegisterScene({"Lantern", "", [](Engine::Scene& s) { Rovanter::Lantern::BuildScene(s, {"Lantern", false}); }});
        ASSERT_TRUE(h.world().LoadSceneNow("Lantern"));
        h.Seconds(0.5f);
        game = h.world().FindObjectOfType<LanternGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(Orvik::MiniGames::FindSceneTemplate(h.world()), nullptr);
        refs = *Orvik::MiniGames::FindSceneTemplate(h.world());
    }
    void Play() {
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        h.Seconds(0.5f);
        ASSERT_EQ(game->State(), GameState::PLAY);
    }
    // The point must stay clear of the lanterns, since a touch there has to count as a splash.
    void TapWater() { h.Tap(Engine::Vector2{100, 200}); }
};

TEST_F(LanternFixture, TheOpenTutorialTakesTheTouchesThenEveryLanternLitWins) {
    ASSERT_TRUE(Rovanter::IsShown(refs.tutorialPopup));
    ASSERT_TRUE(h.Tap(game->lanterns[0]->GetGameObject()));
    EXPECT_EQ(game->Lit(), 0) << "the open tutorial takes the touches";
    Play();
    TapWater();
    EXPECT_EQ(game->Errors(), 1);
    ASSERT_TRUE(h.Tap(game->lanterns[0]->GetGameObject()));
    ASSERT_TRUE(h.Tap(game->lanterns[0]->GetGameObject()));
    EXPECT_EQ(game->Lit(), 1) << "a lit lantern stays lit and counts once";
    // Lantern 0 is already lit and is tapped again here, so the win must not depend on the number
    // of taps.
    for (const auto& lantern : game->lanterns) h.Tap(lantern->GetGameObject());
    h.Seconds(0.8f);
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_TRUE(Rovanter::IsShown(refs.winPopup));
}

TEST_F(LanternFixture, TheFifthSplashLosesAndRetryingDarkensTheLanternsAgain) {
    Play();
    // One lantern is lit before the loss so that the retry has something to reset.
    ASSERT_TRUE(h.Tap(game->lanterns[2]->GetGameObject()));
    for (int i = 0; i < 5; ++i) TapWater();
    EXPECT_EQ(game->State(), GameState::LOSE);
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 3));
    // Gives the popup a moment to settle before its retry button is tapped.
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(refs.retry->GetGameObject()));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    EXPECT_EQ(game->Lit(), 0);
    EXPECT_EQ(game->Errors(), 0);
    EXPECT_TRUE(game->lanterns[2]->interactable) << "the lantern lit before the loss can be lit again";
}

TEST_F(LanternFixture, TheSolverPlaysOnlyTheGame) {
    Play();
    EXPECT_TRUE(Rovanter::Lantern::Solve(h));
    // The win popup follows the last lantern after a short delay, so time runs on before the state
    // is read.
    h.Seconds(0.8f);
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_EQ(game->Errors(), 0);
}

}  // namespace
