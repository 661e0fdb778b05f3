/*
 * Drags the pins of a lock to their opening height and checks when they open, drop back or cost an
 * error. Record turns short lock descriptions into scene assets, Load builds the game from them,
 * and Play must follow before pins are dragged. DragTo performs one whole drag and release, and
 * the release decides whether the pin opens; the validate button then judges all pins together.
 * The tests also cover the lamp, the resistance, the attempts and retry, and records with bad
 * values or no locks.
 */
#include <gtest/gtest.h>

#include "minigames/puzzles/lock_pick/lock_pick_game.h"
#include "minigames/puzzles/lock_pick/descriptor.h"
#include "tests/support/game_scene.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::Lock;
using Orvik::MiniGames::LockPickGame;
using Orvik::MiniGames::LockState;
using RovanterTest::MakeAsset;

// A record of locks: each one "state-lock-N" with its values as fractions of the pin's height.
struct LockSpec {
    std::string state = "locked";
    // Kept as text, as in the scene record, so that a test can also write values that are not
    // numbers.
    std::string start = "0.2", friction = "0.75", tolerance = "0.55", resistance = "1";
};
Rovanter::Scene Record(const std::vector<LockSpec>& locks, int attempts = 0) {
    Rovanter::Scene s;
    s.key = "scene-lock";
    s.authorizedAttempt = attempts;
    for (size_t i = 0; i < locks.size(); ++i) {
        const std::string key = "state-lock-" + std::to_string(i);
        s.assets.push_back(MakeAsset(key, locks[i].state));
        // The four values of a lock carry the key of its state asset, which is what ties them to
        // that lock.
        s.assets.push_back(MakeAsset("startpoint-lock-" + std::to_string(i), locks[i].start, "Text", {}, key));
        s.assets.push_back(MakeAsset("frictionpoint-lock-" + std::to_string(i), locks[i].friction, "Text", {}, key));
        s.assets.push_back(MakeAsset("tolerance-lock-" + std::to_string(i), locks[i].tolerance, "Text", {}, key));
        s.assets.push_back(MakeAsset("resistancefactor-lock-" + std::to_string(i), locks[i].resistance, "Text", {}, key));
    }
    return s;
}

struct LockPickFixture : testing::Test, RovanterTest::GameScene<LockPickGame> {
    void Load(const std::optional<Rovanter::Scene>& record) {
        GameScene::Load(Rovanter::LockPick::Descriptor(), "LockPickGame", record);
    }
    Lock& LockAt(int i) { return *game->Locks[static_cast<size_t>(i)]; }
    // The height of the slot, not of the bar. Anchored heights count from its middle, so a
    // fraction f of the record stands for f * H - H / 2.
    float Height() { return LockAt(0).Bar->ParentRect()->rect().height; }
    // Drags lock i's bar to the anchored height y (resistance 1 follows the finger) and lets go.
    void DragTo(int i, float y) {
        // Reaches y only with a resistance of 1. A higher factor covers just a share of the way
        // with each move, so the bar would be let go short of the target.
        Lock& lock = LockAt(i);
        Engine::RectTransform* slot = lock.Bar->ParentRect();
        h.Press(lock.Bar->position());
        h.MoveTo(slot->LocalToWorld({0, lock.BarY() + 40}));
        h.MoveTo(slot->LocalToWorld({0, y}));
        h.MoveTo(slot->LocalToWorld({0, y}));
        h.Release();
        // Gives the game a frame to settle the release before the test reads the pin's state and
        // height.
        h.Frames(1);
    }
};

TEST_F(LockPickFixture, ReleasingInsideTheToleranceOpensThePinAndOutsideDropsItWithAnError) {
    Load(Record({{}}));
    Play();
    const float H = Height();
    Lock& lock = LockAt(0);
    // With H = 400, the friction point is 0.75 * 400 - 200 = 100 and the tolerance 0.55 * 400 -
    // 200 = 20. The tolerance too has half the height taken off, so a record value of 0.5 means no
    // window at all.
    ASSERT_FLOAT_EQ(lock.frictionPoint, H * 0.75f - H / 2);
    ASSERT_FLOAT_EQ(lock.tolerance, H * 0.55f - H / 2);
    game->canHaveError = true;
    // Leaves ample room for the two failed releases, so the game does not end before the third.
    game->maximumErrors = 10;
    // The edge case in proportions: a 400-unit pin opens at +115 and drops at +125.
    struct Release {
        float offsetShare;  // of the tolerance, from the friction point
        bool opens;
    };
    // For the 400-unit pin these are releases at 125, 75 and 115, against a window from 80 to 120.
    // The one that opens has to come last, because an open pin can no longer be dragged.
    for (Release r : {Release{1.25f, false}, Release{-1.25f, false}, Release{0.75f, true}}) {
        DragTo(0, lock.frictionPoint + r.offsetShare * lock.tolerance);
        EXPECT_EQ(lock.State == LockState::UNLOCKED, r.opens) << r.offsetShare;
        if (!r.opens) {
            EXPECT_FLOAT_EQ(lock.BarY(), lock.startPosition) << "the bar drops back";
        }
    }
    EXPECT_EQ(game->Errors(), 2);
    EXPECT_FLOAT_EQ(lock.BarY(), lock.frictionPoint) << "an open pin snaps to its point and stays";
    EXPECT_EQ(lock.Indicator->sprite, game->UnlockIndicator->sprite);
    DragTo(0, lock.startPosition);
    EXPECT_EQ(lock.State, LockState::UNLOCKED) << "an open pin no longer moves";
}

TEST_F(LockPickFixture, TheLampTellsWhileDraggingAndTheBarFollowsWithResistance) {
    Load(Record({{.resistance = "2"}}));
    Play();
    Lock& lock = LockAt(0);
    Engine::RectTransform* slot = lock.Bar->ParentRect();
    const float start = lock.BarY();
    h.Press(lock.Bar->position());
    h.MoveTo(slot->LocalToWorld({0, start + 40}));
    // Read after the first move, so that the start of the drag is not part of the measured step.
    // From start + 20, for example, 180 would be left to the target and the bar would rise by 90.
    const float before = lock.BarY();
    h.MoveTo(slot->LocalToWorld({0, start + 200}));
    EXPECT_NEAR(lock.BarY() - before, (start + 200 - before) / 2, 1) << "a factor of 2 covers half the way per move";
    EXPECT_EQ(lock.Indicator->sprite, game->WrongIndicator->sprite);
    h.MoveTo(slot->LocalToWorld({0, 5000}));
    // Each move covers only part of the way, so it takes several to reach the limit. The target
    // alternates between 5000 and 5001 to keep the pointer moving.
    for (int i = 0; i < 20; ++i) h.MoveTo(slot->LocalToWorld({0, 5000.f + static_cast<float>(i % 2)}));
    EXPECT_FLOAT_EQ(lock.BarY(), game->DragLimit.y) << "the bar stops at its highest";
    h.Release();
}

TEST_F(LockPickFixture, ValidatingWithAClosedPinCostsAnErrorAndAnOpenStateStartsOpen) {
    // The record describes two locks for three authored pins, so the third column has to
    // disappear. The first starts open, which leaves one pin for the player.
    Load(Record({{.state = "open"}, {}}, 3));
    Play();
    EXPECT_EQ(game->ActiveLocks(), 2);
    EXPECT_FALSE(game->columns[2]->GetGameObject().ActiveSelf()) << "authored pins beyond the record are put away";
    EXPECT_EQ(LockAt(0).State, LockState::UNLOCKED) << "anything but \"locked\" starts open";
    EXPECT_FLOAT_EQ(LockAt(0).BarY(), LockAt(0).frictionPoint);
    // The second pin is still closed, so this costs one of the three attempts and play goes on.
    ASSERT_TRUE(h.Tap(*game->validateButton));
    EXPECT_EQ(game->Errors(), 1);
    EXPECT_EQ(game->State(), GameState::PLAY);
    DragTo(1, LockAt(1).frictionPoint);
    ASSERT_EQ(LockAt(1).State, LockState::UNLOCKED);
    ASSERT_TRUE(h.Tap(*game->validateButton));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(LockPickFixture, TheAllowedAttemptsLoseAndRetryingClosesThePinsAgain) {
    Load(Record({{}, {}}, 2));
    Play();
    DragTo(0, LockAt(0).frictionPoint);
    ASSERT_EQ(LockAt(0).State, LockState::UNLOCKED);
    // The start lies at -0.3 H and the window around 0.25 H, so a release just above the start is
    // a miss. It is the first error; validating with this pin closed is the second, which uses up
    // both attempts.
    DragTo(1, LockAt(1).startPosition + 5);
    ASSERT_TRUE(h.Tap(*game->validateButton));
    EXPECT_EQ(game->State(), GameState::LOSE);
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 3));
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(refs.retry->GetGameObject()));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    // This pin had been opened before the loss, so finding it locked proves that the retry resets
    // it and does not merely restart the count.
    EXPECT_EQ(LockAt(0).State, LockState::LOCKED);
    EXPECT_EQ(game->Errors(), 0);
}

TEST_F(LockPickFixture, BadValuesAreNamedAndReplacedSoEveryPinCanOpen) {
    // Each value is bad in its own way: a word for a number, a tolerance of 0.5 H - H / 2 = 0, a
    // negative resistance, and a friction point at 4 H - H / 2 = 3.5 H, far above the slot.
    Load(Record({{.friction = "lots", .tolerance = "0.5", .resistance = "-3"}, {.friction = "4"}}));
    const float H = Height();
    EXPECT_TRUE(h.log().ContainsSubstring("\"frictionpoint-lock-0\": \"lots\" is not a number"));
    EXPECT_TRUE(h.log().ContainsSubstring("\"state-lock-0\": the tolerance leaves no window"));
    EXPECT_TRUE(h.log().ContainsSubstring("\"state-lock-0\": the resistance factor must lie between 1 and 20"));
    EXPECT_TRUE(h.log().ContainsSubstring("\"state-lock-1\": the friction point is beyond the bar's reach"));
    EXPECT_GT(LockAt(0).tolerance, 0.f);
    EXPECT_FLOAT_EQ(LockAt(0).resistanceFactor, 1);
    // A friction point out of reach is brought down to the highest place the bar can be dragged
    // to, so the pin can still be opened.
    EXPECT_FLOAT_EQ(LockAt(1).frictionPoint, game->DragLimit.y);
    EXPECT_LT(LockAt(1).frictionPoint, H / 2);
    Play();
    EXPECT_TRUE(Rovanter::LockPick::Solve(h)) << "the scene stays winnable";
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(LockPickFixture, ASceneWithoutLocksKeepsTheAuthoredOnes) {
    Rovanter::Scene empty;
    empty.key = "scene-empty";
    Load(empty);
    EXPECT_TRUE(h.log().ContainsSubstring("the scene has no lock; the authored locks are kept"));
    // A record without locks does not empty the game: all three authored pins stay in use.
    EXPECT_EQ(game->ActiveLocks(), 3);
}

}  // namespace
