/*
 * Drives a MiniGame with no canvas or template around it and checks its state and the events it
 * raises. The fixture's listeners append one word per event to a single list, so a test clears the
 * list after its set-up and then compares order and count together. Most effects are visible as
 * soon as the call returns. The win announcement is the exception: it comes from a routine, so the
 * harness has to advance before it can appear.
 */
#include "minigames/framework/mini_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/harness.h"

namespace {
using namespace Orvik::MiniGames;

// A game that counts its deals so tests see when content is rebuilt.
class CountingGame : public Engine::Cloneable<CountingGame, MiniGame> {
public:
    // Raised by both overrides, which then run the base version, so counting does not alter how
    // the game behaves.
    int deals = 0;
    void ResetGame() override {
        ++deals;
        MiniGame::ResetGame();
    }

protected:
    void InitGameBase() override {
        ++deals;
        MiniGame::InitGameBase();
    }
};

struct GameFixture : testing::Test {
    Engine::Harness h;
    std::vector<std::string> events;
    // Member order matters here: the world and the event list must exist first, because the set-up
    // function runs during this initialisation and its listeners write to the list. They are in
    // place before the creation hook initialises the game.
    CountingGame& game = h.world().CreateObject("game").AddComponentWith<CountingGame>([this](CountingGame& g) {
        g.onGameWinEvent.AddConfiguredListener([this] { events.push_back("win"); });
        g.onGameLostEvent.AddConfiguredListener([this] { events.push_back("lost"); });
        g.onGamePauseEvent.AddConfiguredListener([this] { events.push_back("pause"); });
        g.onGameStartEvent.AddConfiguredListener([this] { events.push_back("start"); });
        g.onErrorsChanged.AddConfiguredListener([this] { events.push_back("errors"); });
    });
    void ApplyAttempts(int attempts) {
        // What the scene configuration does with the scene's allowed attempts.
        game.canHaveError = attempts > 0;
        // Zero or negative attempts switch errors off and leave maximumErrors as it was.
        if (attempts > 0) game.maximumErrors = attempts;
    }
};

using Events = std::vector<std::string>;

struct AttemptsCase {
    int attempts;
    int errors;
    Events expected;
    GameState state;
};

// GameFixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Attempts : public GameFixture, public testing::WithParamInterface<AttemptsCase> {};

TEST_P(Attempts, ErrorsCountAgainstTheAllowance) {
    ApplyAttempts(GetParam().attempts);
    game.StartGame();
    // Drops the "start" entry, leaving only what the errors raise.
    events.clear();
    for (int i = 0; i < GetParam().errors; ++i) game.AddError();
    EXPECT_EQ(events, GetParam().expected);
    EXPECT_EQ(game.State(), GetParam().state);
    EXPECT_EQ(game.IsGameLost(), GetParam().state == GameState::LOSE);
}

// With 0 or -1 attempts, five errors raise nothing, not even the errors event. With 3 attempts the
// second error still leaves PLAY; the third reaches the maximum and raises "errors" first, then
// "lost".
INSTANTIATE_TEST_SUITE_P(Framework, Attempts,
                         testing::Values(AttemptsCase{0, 5, {}, GameState::PLAY}, AttemptsCase{-1, 5, {}, GameState::PLAY},
                                         AttemptsCase{3, 2, {"errors", "errors"}, GameState::PLAY},
                                         AttemptsCase{3, 3, {"errors", "errors", "errors", "lost"}, GameState::LOSE},
                                         // Past the maximum, each error assigns LOSE again.
                                         AttemptsCase{1, 2, {"errors", "lost", "errors", "lost"}, GameState::LOSE}));

TEST_F(GameFixture, StartAndPauseDoNothingWhileLost) {
    game.LoseGame();
    events.clear();
    game.StartGame();
    game.PauseGame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(game.State(), GameState::LOSE);
}

TEST_F(GameFixture, WinIsAnnouncedAfterTheDelayNeverInsideTheCall) {
    game.WinDelay = 0;
    game.WinGame();
    EXPECT_TRUE(events.empty());
    // A delay of zero still means the next frame, so a caller of WinGame can finish its own work
    // before any win listener runs.
    h.Frames(1);
    EXPECT_EQ(events, (Events{"win"}));
    events.clear();
    game.WinDelay = 0.5f;
    game.WinGame();
    // 0.45 seconds is short of the 0.5 delay; the further 0.1 brings the total to 0.55 and passes
    // it.
    h.Seconds(0.45f);
    EXPECT_TRUE(events.empty());
    h.Seconds(0.1f);
    EXPECT_EQ(events, (Events{"win"}));
}

// Each WinGame call starts a wait of its own that neither replaces nor joins an earlier one, so a
// game that should announce one win must call it once.
TEST_F(GameFixture, TwoWinsGiveTwoAnnouncementsEvenAfterAReset) {
    game.WinGame();
    game.WinGame();
    game.ResetGame();  // the waits are not cancelled
    h.Seconds(0.6f);
    EXPECT_EQ(events, (Events{"win", "win"}));
}

TEST_F(GameFixture, WinWithoutListenersStartsNoWaitButNotifiesTheStateChange) {
    game.onGameWinEvent.RemoveAllConfiguredListeners();
    int changes = 0;
    game.OnStateChanged.AddListener([&] { ++changes; });
    // The state change is notified inside the call. The delay routine exists only to serve win
    // listeners, and with none configured the routine count stays at 0.
    game.WinGame();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(h.world().RunningRoutineCount(), 0);
}

TEST_F(GameFixture, InitializeStartsAutomaticallyOnlyWithAutoStart) {
    EXPECT_EQ(game.deals, 1) << "the creation hook initialised the game";
    events.clear();
    game.Initialize();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(game.State(), GameState::PREGAME);
    game.autoStart = true;
    game.Initialize();
    EXPECT_EQ(events, (Events{"start"}));
    EXPECT_EQ(game.State(), GameState::PLAY);
    // One deal at creation and one for each Initialize: 1 + 1 + 1 = 3. The automatic start does
    // not deal again.
    EXPECT_EQ(game.deals, 3);
}

TEST_F(GameFixture, ResetAfterALossKeepsTheLostFlagUntilTheNextInitialize) {
    ApplyAttempts(1);
    game.StartGame();
    // The allowance is 1, so this first error already loses the game.
    game.AddError();
    events.clear();
    game.ResetGame();
    EXPECT_EQ(game.State(), GameState::PREGAME);
    EXPECT_EQ(game.Errors(), 0);
    // State and error count are back to their beginning while this flag still tells of the loss,
    // so code that asks IsGameLost after a reset gets the previous outcome.
    EXPECT_TRUE(game.IsGameLost());
    EXPECT_TRUE(events.empty()) << "resetting raises none of the game events";
    game.Initialize();
    EXPECT_FALSE(game.IsGameLost());
}

TEST_F(GameFixture, SettingErrorsRaisesOnlyForNonZero) {
    game.SetErrors(0);
    EXPECT_TRUE(events.empty());
    game.SetErrors(2);
    // The same value raises the event again: the new count is not compared with the old one.
    game.SetErrors(2);
    EXPECT_EQ(events, (Events{"errors", "errors"}));
}

TEST(MiniGameCreation, InitOnAwakeOffLeavesTheGameUntouched) {
    Engine::Harness h;
    // The set-up function runs before the creation hook, so the flag is seen in time and
    // InitGameBase is not reached.
    auto& g = h.world().CreateObject("g").AddComponentWith<CountingGame>([](CountingGame& c) { c.initOnAwake = false; });
    EXPECT_EQ(g.deals, 0);
}

}  // namespace
