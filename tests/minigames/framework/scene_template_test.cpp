/*
 * Builds the whole template around a game that adds nothing of its own and plays it mostly through
 * the template's buttons, so the wiring between game, timer, popups and error panel is what gets
 * tested. Load comes first in each test, as it fills game and parts. Popups change with
 * animations, so the tests let time pass around a tap before they read what is shown.
 */
#include "minigames/framework/scene_template.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

class TapGame : public Cloneable<TapGame, MiniGame> {};

struct TemplateFixture : testing::Test {
    Harness h;
    TapGame* game = nullptr;
    SceneTemplate parts;

    void Load(bool tutorialFirst, int timerSeconds = 0) {
        // The two parameters are captured by value, because the world keeps the callback after
        // Load has returned.
        h.world().RegisterScene({"Game", "", [&, tutorialFirst, timerSeconds](Scene& s) {
                                     Canvas& canvas = UI::CreateCanvas(s, "Canvas");
                                     game = &canvas.GetGameObject().AddComponent<TapGame>();
                                     parts = BuildSceneTemplate(canvas.GetGameObject(), *game);
                                     // Set while the scene is being built, before the first frame
                                     // decides which popups are shown.
                                     parts.popups->tutoPopup->mustBeDisplayedOnAwake = tutorialFirst;
                                     parts.timer->delay = timerSeconds;
                                 }});
        ASSERT_TRUE(h.world().LoadSceneNow("Game"));
        h.Seconds(0.5f);  // first frame and opening animations
    }
    static bool Shown(const Ref<Orvik::Popups::Popup>& popup) { return popup->GetGameObject().ActiveSelf(); }
    bool BlackScreenShown() { return h.Find("Canvas/SceneTemplate/BlackScreen")->ActiveSelf(); }
    bool Tap(const Ref<Button>& control) { return h.Tap(control->GetGameObject()); }
};

TEST_F(TemplateFixture, TutorialPausesTheGameUntilItIsClosed) {
    Load(true, 90);
    EXPECT_TRUE(Shown(parts.controls.tutorialPopup));
    EXPECT_TRUE(BlackScreenShown());
    // The game was never started: showing the tutorial alone puts it in PAUSE, and closing it
    // leads to PLAY.
    EXPECT_EQ(game->State(), GameState::PAUSE);
    EXPECT_EQ(parts.timer->timeDisplayText->text, "01:30");
    ASSERT_TRUE(Tap(parts.controls.play));
    h.Seconds(0.5f);
    EXPECT_FALSE(Shown(parts.controls.tutorialPopup));
    EXPECT_FALSE(BlackScreenShown());
    EXPECT_EQ(game->State(), GameState::PLAY);
    h.Seconds(2.2f);
    // Two whole seconds have gone since the start, though not three, even if the half second of
    // closing counts: 90 - 2 = 88, shown as 01:28.
    EXPECT_EQ(parts.timer->timeDisplayText->text, "01:28") << "starting the game started the countdown";
}

TEST_F(TemplateFixture, TimeRunningOutLosesAndRetryStartsOver) {
    Load(false, 3);
    game->StartGame();
    // Half a second more than the 3 on the timer, enough for the loss and its popup.
    h.Seconds(3.5f);
    EXPECT_EQ(game->State(), GameState::LOSE);
    EXPECT_TRUE(Shown(parts.controls.losePopup));
    h.Seconds(0.5f);
    ASSERT_TRUE(Tap(parts.controls.retry));
    h.Seconds(0.5f);
    EXPECT_FALSE(Shown(parts.controls.losePopup));
    EXPECT_EQ(game->State(), GameState::PLAY) << "reset by the hiding, then started again";
    EXPECT_EQ(game->Errors(), 0);
    // At most half a second has run since the tap, so the full 3 is still shown. After 1.2 more,
    // one whole second is gone and 2 remains.
    EXPECT_EQ(parts.timer->timeDisplayText->text, "00:03");
    h.Seconds(1.2f);
    EXPECT_EQ(parts.timer->timeDisplayText->text, "00:02");
}

TEST_F(TemplateFixture, PassButtonPausesAndCancellingResumes) {
    Load(false);
    game->StartGame();
    ASSERT_TRUE(Tap(parts.controls.passButton));
    h.Seconds(0.5f);
    // Opening the pass popup pauses the game, so cancelling has to bring back PLAY and not a fresh
    // PREGAME.
    EXPECT_EQ(game->State(), GameState::PAUSE);
    EXPECT_TRUE(Shown(parts.controls.passPopup));
    ASSERT_TRUE(Tap(parts.controls.passCancel));
    h.Seconds(0.5f);
    EXPECT_EQ(game->State(), GameState::PLAY);
}

TEST_F(TemplateFixture, WinShowsTheWinPopupAndErrorsLightMarkers) {
    Load(false);
    game->canHaveError = true;
    // Five errors are allowed, so the two below light markers without losing the game.
    game->maximumErrors = 5;
    game->StartGame();
    game->AddError();
    game->AddError();
    EXPECT_EQ(parts.errorDisplayer->ErrorIndex(), 2);
    game->WinGame();
    // The win is announced after a delay, so neither the popup nor the stopped timer is checked
    // straight after the call.
    h.Seconds(0.6f);
    EXPECT_TRUE(Shown(parts.controls.winPopup));
    EXPECT_EQ(parts.timer->State(), Orvik::Utility::TimerState::OFF);
}

TEST_F(TemplateFixture, DisablingTheTemplateRemovesItsListeners) {
    Load(false);
    const int before = game->onGameStartEvent.RuntimeCount();
    // Makes sure there were listeners to remove; otherwise the zero below would prove nothing.
    EXPECT_GT(before, 0);
    parts.references->SetEnabled(false);
    EXPECT_EQ(game->onGameStartEvent.RuntimeCount(), 0);
    // Configured listeners are counted apart from runtime ones, and disabling the references takes
    // away only the latter.
    EXPECT_EQ(game->onErrorsChanged.ConfiguredCount(), 1) << "the error panel's own wiring stays";
}

}  // namespace
