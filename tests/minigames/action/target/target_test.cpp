/*
 * Plays a duel between a launcher, moved and fired by simulated touches, and a target that sends
 * missiles down at it. Each test builds the duel from text, anchor and picture assets, starts it,
 * and steps simulated time until scores, lives or missiles change. Points come from the launcher's
 * own shots or from blocked missiles that fly back, and the assets decide which of the two exist.
 * Configuration comes before Play, and it alone already settles whether the record is refused.
 */
#include <gtest/gtest.h>

#include "minigames/action/target/descriptor.h"
#include "minigames/action/target/target_game.h"
#include "tests/minigames/action/action_test_support.h"

namespace {
using ActionTest::Anchor;
using ActionTest::Text;
using Engine::Vector2;
using Orvik::MiniGames::GameState;
using namespace Rovanter::TargetDuel;

struct TargetFixture : ActionTest::GameScene<TargetGame> {
    void SetUp() override { Load(Descriptor()); }

    // A target standing still above the launcher that fires the given missiles.
    void Setup(bool playerMissile, std::vector<bool> blockable, int score = 3, int lives = 3, std::string shotDelay = "0.2") {
        // Both movement ranges begin and end at 0.5, which leaves the target no room to move.
        std::vector<Rovanter::Asset> a = {Text("player-shotdelay", shotDelay), Text("player-shotspeed", "1.5"),
                                          Text("player-maxverticalmove", "1"), Text("player-maxlife", std::to_string(lives)),
                                          Text("score", std::to_string(score)), Text("target-shotspeed", "0.8"),
                                          Anchor("target-movex", "[0.5,0.5]"), Anchor("target-movey", "[0.5,0.5]"),
                                          Anchor("target-startposition", "[0.5,0.8]")};
        // This picture is what gives the launcher a shot of its own; without it, points can come
        // only from missiles sent back.
        if (playerMissile) a.push_back(pictures.Image("image-player-missile", 40, 80));
        for (size_t i = 0; i < blockable.size(); ++i) {
            Rovanter::Asset m = pictures.Image("image-target-missile-" + std::to_string(i), 60, 90);
            // The tag says whether the launcher can block this missile. An empty `blockable` list
            // adds no pictures, and the target then has nothing to fire.
            m.tag = blockable[i] ? "True" : "false";
            a.push_back(std::move(m));
        }
        Configure(std::move(a));
    }
    // MissileTemplate is a Missile too, so it is left out by address; zero then really means that
    // no missile of this type is in the air.
    int Missiles(MissileType type) {
        int n = 0;
        for (Missile* m : h.world().FindObjectsOfType<Missile>())
            if (m->Type == type && m != game->MissileTemplate.Get()) ++n;
        return n;
    }
    // Touches need screen coordinates, whereas the checks on the lane read anchoredPosition, which
    // is relative to the board.
    Vector2 LauncherOnScreen() { return game->Launcher->position(); }
};

TEST_F(TargetFixture, ABlockedMissileFliesBackAndScoresAndTheLabelCountsDown) {
    // The launcher has no shot of its own here, so any missile of type PLAYER must be one that was
    // blocked and sent back. It is never moved either: the missiles come to it.
    Setup(false, {true});
    EXPECT_EQ(game->ScoreText->text, "3/3");
    EXPECT_EQ(game->LifeText->text, "3/3");
    Play();
    ASSERT_TRUE(h.Until([&] { return Missiles(MissileType::TARGET) > 0; }, 4));
    ASSERT_TRUE(h.Until([&] { return Missiles(MissileType::PLAYER) > 0; }, 4)) << "the launcher sends it back";
    ASSERT_TRUE(h.Until([&] { return game->currentScore == 1; }, 4));
    // The label shows the points still to make, not those made: 3 - 1 = 2.
    EXPECT_EQ(game->ScoreText->text, "2/3");
    EXPECT_EQ(game->currentLife, 3) << "a blocked missile costs nothing";
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::WIN; }, 20)) << "the third return wins";
    EXPECT_EQ(game->currentScore, 3);
}

TEST_F(TargetFixture, MissilesThatCannotBeBlockedCostLivesUntilTheLastLoses) {
    Setup(true, {false}, 3, 2);
    Play();
    ASSERT_TRUE(h.Until([&] { return game->currentLife == 1; }, 6));
    EXPECT_EQ(game->LifeText->text, "1/2");
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::LOSE; }, 6));
    EXPECT_TRUE(game->IsGameLost());
    // Lets the missiles removed at the loss leave the world before they are counted.
    h.Frames(2);
    EXPECT_EQ(Missiles(MissileType::TARGET), 0) << "the board is cleared at the loss";
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 3));
}

TEST_F(TargetFixture, TheLauncherStaysInItsLaneAndReloadsAfterTheShotDelay) {
    // The target gets no missiles, so nothing but the launcher's own shots can appear or end the
    // game during the waits.
    Setup(true, {}, 3, 3, "1.5");
    Play();
    const Vector2 rest = game->Launcher->anchoredPosition;
    const Vector2 at = LauncherOnScreen();
    // 3000 pixels goes far past both limits, so the launcher ends exactly on them, up and to the
    // left.
    h.Drag(at, at + Vector2{-3000, 3000}, 10);
    const float boardWidth = game->GameImage->size().x;
    EXPECT_FLOAT_EQ(game->Launcher->anchoredPosition.y, rest.y + game->MaxVerticalMove);
    // The board's origin is its centre. On a board 1000 wide, a launcher 200 wide stops with its
    // centre at -400 and its left edge at -500.
    EXPECT_FLOAT_EQ(game->Launcher->anchoredPosition.x - game->Launcher->sizeDelta.x / 2, -boardWidth / 2)
        << "its left edge stops at the board's edge";
    EXPECT_EQ(Missiles(MissileType::PLAYER), 1) << "lifting the finger fires";
    // startTime changes with each shot, so an unchanged value shows that a tap fired nothing. The
    // tap after 1.0 s comes before the 1.5 s delay is over, the one after a further 0.6 s comes
    // after it.
    const float fired = game->startTime;
    h.Seconds(1.0f);
    h.Tap(LauncherOnScreen());
    EXPECT_EQ(game->startTime, fired) << "not loaded again within 1.5 s";
    h.Seconds(0.6f);
    h.Tap(LauncherOnScreen());
    EXPECT_GT(game->startTime, fired);
    // At least one, because the first missile may or may not still be flying.
    EXPECT_GE(Missiles(MissileType::PLAYER), 1);
}

TEST_F(TargetFixture, AShotLinedUpUnderTheTargetHitsIt) {
    Setup(true, {});
    Play();
    // Sets the position directly instead of dragging, because lifting the finger after a drag
    // would already fire.
    game->Launcher->anchoredPosition.x = game->Target->RectTransform->anchoredPosition.x;
    h.Frames(1);
    h.Tap(LauncherOnScreen());
    ASSERT_TRUE(h.Until([&] { return game->currentScore == 1; }, 3));
    EXPECT_EQ(Missiles(MissileType::PLAYER), 0);
}

TEST_F(TargetFixture, MissingCountsAndScoresGetValuesThatPlay) {
    Rovanter::Asset returnable = pictures.Image("image-target-missile", 60, 90);
    returnable.tag = "True";
    // The score is left out altogether, and the two other values are unreadable or negative. The
    // missile that can be sent back keeps the record playable; without it the record would be
    // refused.
    Configure({Text("player-maxlife", "zéro"), Text("target-shotspeed", "-4"), returnable});
    EXPECT_EQ(game->MaxLife, 3);
    EXPECT_EQ(game->MaxScore, 5);
    EXPECT_FALSE(game->CanPlayerShot);
    EXPECT_TRUE(h.log().ContainsSubstring("[TargetGame] scene \"scene-test\", asset \"player-maxlife\""));
    EXPECT_TRUE(h.log().ContainsSubstring("[TargetGame] scene \"scene-test\", asset \"target-shotspeed\""));
}

// Without a shot of its own and without a missile to send back, nothing can ever hit the
// target: such a record is refused, not shown.
TEST_F(TargetFixture, ARecordWhereNothingCanHitTheTargetIsRefused) {
    struct Case {
        const char* what;
        bool playerMissile;
        std::vector<bool> blockable;
        bool refused;
    } cases[] = {
        {"no missile at all", false, {}, true},
        {"only missiles that cannot be blocked", false, {false, false}, true},
        {"one missile to send back", false, {false, true}, false},
        {"a shot of its own", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, so that one refusal cannot carry over to the next.
        Load(Descriptor());
        Setup(c.playerMissile, c.blockable);
        EXPECT_EQ(game->IsRefused(), c.refused);
    }
}

TEST_F(TargetFixture, TheSolverDodgesBlocksAndShootsToTheWin) {
    Configure({Text("player-shotdelay", "0.4"), Text("player-shotspeed", "1.6"), Text("player-maxverticalmove", "1"),
               Text("player-maxlife", "3"), Text("score", "4"), Text("target-shotspeed", "0.6"),
               Anchor("target-movex", "[0.2,0.8]"), Anchor("target-movey", "[0.45,0.55]"), Anchor("target-startposition", "[0.5,0.8]"),
               pictures.Image("image-player-missile", 40, 80), pictures.Image("image-target-missile", 60, 90),
               [&] {
                   // The tag can only be set once the picture asset exists, so a lambda called on
                   // the spot builds it inside the list.
                   auto m = pictures.Image("image-target-missile-b", 70, 70);
                   m.tag = "true";
                   return m;
               }()});
    Play();
    EXPECT_TRUE(Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

}  // namespace
