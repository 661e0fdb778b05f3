/*
 * Builds small layouts of a lamp, mirrors and a crystal and checks how light passes along them,
 * how mirrors are selected and turned, and which layouts are refused. Setup turns positions and
 * angles into assets and waits until the game has placed them. Tests then call Play and turn
 * mirrors, and let a few frames pass before reading which ones emit, because a change needs time
 * to run down the chain. Once the crystal is lit the final button appears, and pressing it wins.
 */
#include <gtest/gtest.h>

#include "minigames/action/mirror/descriptor.h"
#include "minigames/action/mirror/mirror_game.h"
#include "tests/minigames/action/action_test_support.h"

namespace {
using ActionTest::Anchor;
using ActionTest::Part;
using ActionTest::Text;
using Engine::Vector2;
using Orvik::MiniGames::GameState;
using namespace Rovanter::Mirror;

// The position is anchor text in fractions of the area. Angles are in degrees, counterclockwise: 0
// faces right, 90 up, 180 left and -90 down.
struct Placed {
    const char* at;
    float angle;
};

struct MirrorFixture : ActionTest::GameScene<MirrorGame> {
    void SetUp() override { Load(Descriptor()); }

    // The lamp on the left aiming right along y = 0.5, the crystal, and mirrors.
    void Setup(Placed start, Placed end, std::vector<Placed> mirrors) {
        std::vector<Rovanter::Asset> a = {pictures.Image("image-mirroroff-mirrorgame", 64, 64), pictures.Image("image-mirroron-mirrorgame", 64, 64)};
        auto add = [&](const std::string& key, Placed p) {
            a.push_back(Anchor(key, p.at));
            // Dropping the seven characters of "anchor-" leaves the shared name, so
            // "anchor-mirror-0" is paired with "angle-mirror-0".
            a.push_back(Part(ActionTest::Make("Angle", "angle-" + key.substr(7), std::to_string(p.angle)), key));
        };
        add("anchor-startpoint-mirrorgame", start);
        add("anchor-endpoint-mirrorgame", end);
        for (size_t i = 0; i < mirrors.size(); ++i) add("anchor-mirror-" + std::to_string(i), mirrors[i]);
        Configure(std::move(a));
        // The mirrors are not ready as soon as Configure returns, and M() and End() would reach
        // for objects that are not there yet.
        ASSERT_TRUE(h.Until([&] { return game->IsSetUp(); }, 2));
    }
    Mirror& M(size_t i) { return *game->Mirrors[i]; }
    Mirror& End() { return *game->EndPoint->GetGameObject().GetComponent<Mirror>(); }
    bool FinalShown() { return game->EndPointButton->ActiveSelf(); }
    void Turn(size_t i, float degrees) {
        // A tap on the selected mirror would let it go, so it is tapped only when another one, or
        // none, is selected. The turn is relative to the current angle.
        if (game->actualMirror.Get() != &M(i)) {
            ASSERT_TRUE(h.Tap(M(i).GetGameObject()));
        }
        ASSERT_EQ(game->actualMirror.Get(), &M(i));
        game->OnTurn(degrees);
    }
};

TEST_F(MirrorFixture, ABeamLightsAChainOfMirrorsAndATurnBreaksIt) {
    // lamp -> mirror 0 (faces up) -> mirror 1 (faces right) -> crystal
    Setup({"[0.1,0.3]", 0}, {"[0.85,0.7]", 0}, {{"[0.5,0.3]", 90}, {"[0.5,0.7]", 0}});
    Play();
    h.Frames(4);
    EXPECT_TRUE(M(0).IsEmitting());
    EXPECT_TRUE(M(1).IsEmitting());
    EXPECT_TRUE(End().IsEmitting());
    EXPECT_TRUE(FinalShown());
    ASSERT_TRUE(M(0).ray && M(0).ray->GetGameObject().ActiveSelf()) << "beams are drawn";
    // Lighting the crystal does not end the game by itself; the win comes from this button.
    ASSERT_TRUE(h.Tap(*game->EndPointButton));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::WIN; }, 2));
}

TEST_F(MirrorFixture, TurningAMirrorAwayDarkensWhatFollowsItAndTurningBackRelightsIt) {
    // lamp -> 0 (up) -> 1 (right) -> 2 (faces away from the crystal)
    Setup({"[0.1,0.2]", 0}, {"[0.9,0.8]", 0}, {{"[0.4,0.2]", 90}, {"[0.4,0.6]", 0}, {"[0.8,0.6]", 180}});
    Play();
    h.Frames(5);
    ASSERT_TRUE(M(2).IsEmitting());
    EXPECT_FALSE(End().IsEmitting());
    EXPECT_FALSE(FinalShown());
    // 90 + 30 = 120, so the beam leaves mirror 0 up and to the left and passes mirror 1, which
    // stands straight above.
    Turn(0, 30);
    h.Frames(5);
    EXPECT_TRUE(M(0).IsEmitting());
    EXPECT_FALSE(M(1).IsEmitting());
    EXPECT_FALSE(M(2).IsEmitting()) << "darkness runs down the chain";
    EXPECT_FALSE(M(1).ray && M(1).ray->GetGameObject().ActiveSelf()) << "a dark mirror draws no beam";
    Turn(0, -30);
    h.Frames(5);
    EXPECT_TRUE(M(2).IsEmitting());
    Turn(2, -135);  // 180 - 135 = 45: straight at the crystal
    h.Frames(4);
    EXPECT_TRUE(End().IsEmitting());
    EXPECT_TRUE(FinalShown());
    EXPECT_EQ(game->actualMirror.Get(), nullptr) << "solved: the selection goes";
    ASSERT_TRUE(h.Tap(M(2).GetGameObject()));
    EXPECT_EQ(game->actualMirror.Get(), nullptr) << "no selection once solved";
}

TEST_F(MirrorFixture, AMirrorLitByOneChainIsNotTakenOverAndABeamCannotLightItsSource) {
    // lamp -> 0 (up) -> 1, which faces straight back down at 0
    Setup({"[0.1,0.3]", 0}, {"[0.9,0.9]", 0}, {{"[0.5,0.3]", 90}, {"[0.5,0.7]", -90}});
    Play();
    h.Frames(5);
    EXPECT_TRUE(M(1).IsEmitting());
    // The beam of mirror 1 lands on mirror 0, yet the lamp remains its source. Were it replaced,
    // the two mirrors could keep each other lit without the lamp.
    EXPECT_EQ(M(0).sourceMirror.Get(), game->StartPoint->GetGameObject().GetComponent<Mirror>());
    EXPECT_EQ(M(1).targetMirror.Get(), nullptr);
    EXPECT_EQ(M(1).hittedMirror.Get(), &M(0)) << "its beam ends on the mirror that lit it";
}

TEST_F(MirrorFixture, ATapSelectsAMirrorAndASecondTapLetsItGo) {
    Setup({"[0.1,0.3]", 0}, {"[0.9,0.9]", 0}, {{"[0.5,0.3]", 90}, {"[0.5,0.7]", 0}});
    Play();
    ASSERT_TRUE(h.Tap(M(1).GetGameObject()));
    EXPECT_EQ(game->actualMirror.Get(), &M(1));
    // The outline property is 1 on the selected mirror and goes back to 0 when the selection moves
    // on.
    EXPECT_EQ(M(1).material->GetFloat(kOutlineProperty), 1);
    EXPECT_TRUE(game->RotationIndicator->GetGameObject().ActiveSelf());
    ASSERT_TRUE(h.Tap(M(0).GetGameObject()));
    EXPECT_EQ(M(1).material->GetFloat(kOutlineProperty), 0) << "one mirror at a time";
    ASSERT_TRUE(h.Tap(M(0).GetGameObject()));
    EXPECT_EQ(game->actualMirror.Get(), nullptr);
    EXPECT_FALSE(game->RotationIndicator->GetGameObject().ActiveSelf());
}

TEST_F(MirrorFixture, ALayoutNoTurnsCanSolveRefusesTheSceneWhenItIsConfigured) {
    struct Case {
        const char* name;
        Placed start;
        std::vector<Placed> mirrors;
        bool solvable;
    };
    const Case cases[] = {
        {"the lamp aims at the first mirror", {"[0.1,0.3]", 0}, {{"[0.5,0.3]", 0}, {"[0.5,0.7]", 0}}, true},
        {"the lamp aims at nothing", {"[0.1,0.3]", 180}, {{"[0.5,0.3]", 0}, {"[0.5,0.7]", 0}}, false},
        {"a mirror hidden behind another on the only line", {"[0.1,0.5]", 0}, {{"[0.3,0.5]", 0}, {"[0.6,0.5]", 0}, {"[0.5,0.5]", 0}}, true},
    };
    // The lamp cannot be turned, so one that aims at nothing makes the layout unsolvable. In the
    // last case mirror 2 stands between 0 and 1, and the light can run 0, 2, 1: the order of the
    // list does not bind it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Descriptor());
        // The log is emptied for each case, or a refusal logged by an earlier one would be found
        // again.
        h.log().Clear();
        Setup(c.start, {"[0.9,0.9]", 0}, c.mirrors);
        EXPECT_EQ(!h.log().ContainsSubstring("no turning of the mirrors lights them all"), c.solvable);
        EXPECT_EQ(!game->IsRefused(), c.solvable);
    }
}

TEST_F(MirrorFixture, TheSolverTurnsEveryMirrorByDraggingAndPressesTheFinalButton) {
    // The lamp points down and to the right at mirror 0, which starts at 100 degrees, facing up
    // where no other mirror stands. The solver therefore has to turn mirrors before any light gets
    // past it.
    Setup({"[0.1,0.85]", -40}, {"[0.15,0.15]", 0}, {{"[0.45,0.6]", 100}, {"[0.85,0.75]", 200}, {"[0.75,0.2]", 10}});
    Play();
    EXPECT_TRUE(Solve(h));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::WIN; }, 2));
}

}  // namespace
