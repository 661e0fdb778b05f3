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
        h.world().RegisterScene({"Game", "", [&, tutorialFirst, timerSeconds](Scene& s) {
                                     Canvas& canvas = UI::CreateCanvas(s, "Canvas");
                                     game = &canvas.GetGameObject().AddComponent<TapGame>();
                                     parts = BuildSceneTemplate(canvas.GetGameObject(), *game);
                                     parts.popups->tutoPopup->mustBeDisplayedOnAwake = tutorialFirst;
                                     parts.timer->delay = timerSeconds;
                                 }});
        ASSERT_TRUE(h.world().LoadSceneNow("Game"));
        h.Seconds(0.5f);  // first frame and opening animations
    }
    bool Shown(const char* popup) { return h.Find(std::string("Canvas/SceneTemplate/") + popup)->ActiveSelf(); }
    bool Tap(const std::string& path) { return h.Tap("Canvas/SceneTemplate/" + path); }
};

TEST_F(TemplateFixture, TutorialPausesTheGameUntilItIsClosed) {
    Load(true, 90);
    EXPECT_TRUE(Shown("TutorialPopup"));
    EXPECT_TRUE(Shown("BlackScreen"));
    EXPECT_EQ(game->State(), GameState::PAUSE);
    EXPECT_EQ(parts.timer->timeDisplayText->text, "01:30");
    ASSERT_TRUE(Tap("TutorialPopup/Window/PlayButton"));
    h.Seconds(0.5f);
    EXPECT_FALSE(Shown("TutorialPopup"));
    EXPECT_FALSE(Shown("BlackScreen"));
    EXPECT_EQ(game->State(), GameState::PLAY);
    h.Seconds(2.2f);
    EXPECT_EQ(parts.timer->timeDisplayText->text, "01:28") << "starting the game started the countdown";
}

TEST_F(TemplateFixture, TimeRunningOutLosesAndRetryStartsOver) {
    Load(false, 3);
    game->StartGame();
    h.Seconds(3.5f);
    EXPECT_EQ(game->State(), GameState::LOSE);
    EXPECT_TRUE(Shown("LosePopup"));
    h.Seconds(0.5f);
    ASSERT_TRUE(Tap("LosePopup/Window/RetryButton"));
    h.Seconds(0.5f);
    EXPECT_FALSE(Shown("LosePopup"));
    EXPECT_EQ(game->State(), GameState::PLAY) << "reset by the hiding, then started again";
    EXPECT_EQ(game->Errors(), 0);
    EXPECT_EQ(parts.timer->timeDisplayText->text, "00:03");
    h.Seconds(1.2f);
    EXPECT_EQ(parts.timer->timeDisplayText->text, "00:02");
}

TEST_F(TemplateFixture, PassButtonPausesAndCancellingResumes) {
    Load(false);
    game->StartGame();
    ASSERT_TRUE(Tap("Header/PassButton"));
    h.Seconds(0.5f);
    EXPECT_EQ(game->State(), GameState::PAUSE);
    EXPECT_TRUE(Shown("PassPopup"));
    ASSERT_TRUE(Tap("PassPopup/Window/CancelButton"));
    h.Seconds(0.5f);
    EXPECT_EQ(game->State(), GameState::PLAY);
}

TEST_F(TemplateFixture, WinShowsTheWinPopupAndErrorsLightMarkers) {
    Load(false);
    game->canHaveError = true;
    game->maximumErrors = 5;
    game->StartGame();
    game->AddError();
    game->AddError();
    EXPECT_EQ(parts.errorDisplayer->ErrorIndex(), 2);
    game->WinGame();
    h.Seconds(0.6f);
    EXPECT_TRUE(Shown("WinPopup"));
    EXPECT_EQ(parts.timer->State(), Orvik::Utility::TimerState::OFF);
}

TEST_F(TemplateFixture, DisablingTheTemplateRemovesItsListeners) {
    Load(false);
    const int before = game->onGameStartEvent.RuntimeCount();
    EXPECT_GT(before, 0);
    parts.references->SetEnabled(false);
    EXPECT_EQ(game->onGameStartEvent.RuntimeCount(), 0);
    EXPECT_EQ(game->onErrorsChanged.ConfiguredCount(), 1) << "the error panel's own wiring stays";
}

}  // namespace
