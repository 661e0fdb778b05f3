/*
 * Plays the drag and drop gauge game in the engine harness and checks how its gauge, timer, moving
 * target and asset values decide the outcome. RushScene loads a scene from a list of assets, and
 * Gauge() builds the usual list so that a test varies only the values it is about. A test calls
 * Start, attaches listeners or adjusts the timer, then calls Play, and only then drops the object
 * or lets time run. The checks read the controllers directly, so Start has to succeed first: the
 * helpers dereference game without a test of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/action/drag_n_drop_rush/descriptor.h"
#include "minigames/action/drag_n_drop_rush/drag_n_drop_rush_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"
#include "tests/support/game_scene.h"

namespace {
using namespace Rovanter;
using DragnDropRush::DragnDropRushController;
using Orvik::MiniGames::GameState;

Asset T(std::string key, std::string value, std::string type = "Text") {
    Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType(std::move(type));
    return a;
}

struct RushScene : RovanterTest::GameScene<DragnDropRushController> {
    bool Start(std::vector<Asset> assets) {
        Scene scene;
        scene.key = "scene-rush";
        scene.assets = std::move(assets);
        Load(DragnDropRush::Descriptor(), "DragnDropRush", scene);
        // A fatal assertion inside a helper only returns from that helper, so the flag is read
        // here and handed on as false. The caller's ASSERT_TRUE then stops the test before a null
        // game is used.
        return game != nullptr && !testing::Test::HasFatalFailure();
    }
    void Play() {
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 2));
    }
    float Gauge() const { return game->GaugeController->CurrentAmount(); }
    void Drop() {
        // Both points are measured before the drag begins, so the release aims at where the target
        // was. The tests that call this keep the target speed at 0.
        const auto from = h.ScreenPoint(game->DraggableController->GetGameObject());
        const auto to = h.ScreenPoint(game->TargetController->GetGameObject());
        ASSERT_TRUE(from && to);
        h.Drag(*from, *to, 2);
    }
};

// Gauge 10, start 5, charge 2, one drained every half second.
std::vector<Asset> Gauge(const char* loseIfEmpty, const char* winIfFull, const char* start = "5", const char* speed = "0") {
    // Numbers travel as text, as in a scene record, so reading them is exercised too. From a start
    // of 7, one drop gives 9 and a second would give 11, which the maximum holds at 10.
    return {T("int-GaugeMaxAmount", "10"), T("float-gaugestartingamount", start), T("float-gaugechargeamount", "2"),
            T("float-gaugedecayamount", "1"), T("float-gaugedecaytics", "0.5"), T("float-targetspeed", speed),
            T("bool-looseifgaugeempty", loseIfEmpty), T("bool-winifgaugefull", winIfFull),
            T("anchor-targetstartposition", "[0.5,0.6]", "Anchor"), T("size-target", "[0.25,0.2]", "Size")};
}

TEST(DragnDropRush, WithoutDropsTheGaugeEmptiesInFiveDrainsAndLoses) {
    RushScene s;
    ASSERT_TRUE(s.Start(Gauge("true", "true")));
    // Two seconds would hold four drains, so a gauge still at 5 shows that draining waits for
    // play.
    s.h.Seconds(2);
    EXPECT_FLOAT_EQ(s.Gauge(), 5) << "nothing drains before play";
    s.Play();
    const double played = s.h.world().time.time;
    ASSERT_TRUE(s.h.Until([&] { return s.game->State() != GameState::PLAY; }, 5));
    // Five drains of one, each half a second apart (the first comes within half a second).
    EXPECT_GT(s.h.world().time.time - played, 2.0);
    // Four whole intervals take 2.0 s and the first drain adds at most 0.5, so 2.5 s is the
    // longest run; the last 0.1 leaves room for frame steps.
    EXPECT_LT(s.h.world().time.time - played, 2.6);
    EXPECT_FLOAT_EQ(s.Gauge(), 0);
    EXPECT_EQ(s.game->State(), GameState::LOSE);
    EXPECT_TRUE(s.h.Until([&] { return IsShown(s.refs.losePopup); }, 3));
}

TEST(DragnDropRush, AnEmptyGaugeThatDoesNotLoseRaisesItsEventAtEveryDrain) {
    RushScene s;
    ASSERT_TRUE(s.Start(Gauge("false", "true", "1")));
    int empties = 0;
    s.game->GaugeController->GaugeEmptyEvent.AddListener([&] { ++empties; });
    s.Play();
    // Time may pass inside Play, so events are counted from here. With a start of 1 the first
    // drain already reaches 0, so no drain goes by without an event, and 2.1 s holds four of them.
    const int before = empties;
    s.h.Seconds(2.1f);
    EXPECT_EQ(s.game->State(), GameState::PLAY);
    EXPECT_FLOAT_EQ(s.Gauge(), 0);
    EXPECT_EQ(empties - before, 4) << "one empty event per drain";
}

TEST(DragnDropRush, DropsFillTheGaugeClampedToItsMaximumAndWin) {
    RushScene s;
    ASSERT_TRUE(s.Start(Gauge("true", "true", "7")));
    s.Play();
    const auto rest = s.game->DraggableController->rectTransform->anchoredPosition;
    s.Drop();
    // 7 + 2 = 9 holds only if no drain falls between Play and this check. A slower drag that
    // crosses the half second would read 8.
    EXPECT_FLOAT_EQ(s.Gauge(), 9);
    const auto back = s.game->DraggableController->rectTransform->anchoredPosition;
    EXPECT_NEAR(back.x, rest.x, 0.01f) << "the object flies back after the drop";
    EXPECT_NEAR(back.y, rest.y, 0.01f);
    s.Drop();
    EXPECT_FLOAT_EQ(s.Gauge(), 10) << "clamped";
    EXPECT_EQ(s.game->State(), GameState::WIN);
}

TEST(DragnDropRush, AFullGaugeThatDoesNotWinStillRaisesItsEventAndAMissIsNoDrop) {
    RushScene s;
    ASSERT_TRUE(s.Start(Gauge("true", "false", "9")));
    int fulls = 0;
    s.game->GaugeController->GaugeFullEvent.AddListener([&] { ++fulls; });
    s.Play();
    const auto from = *s.h.ScreenPoint(s.game->DraggableController->GetGameObject());
    // The release point lies 600 to the side of the object's own place, which must stay clear of
    // the target for this to count as a miss.
    s.h.Drag(from, {from.x + 600, from.y + 40}, 3);
    EXPECT_FLOAT_EQ(s.Gauge(), 9) << "dropped beside the target";
    const auto rest = s.game->DraggableController->startPosition;
    EXPECT_NEAR(s.game->DraggableController->rectTransform->anchoredPosition.x, rest.x, 0.01f);
    s.Drop();
    EXPECT_FLOAT_EQ(s.Gauge(), 10);
    // 9 + 2 is cut to 10, and reaching the maximum that way still raises the event exactly once.
    EXPECT_EQ(fulls, 1);
    EXPECT_EQ(s.game->State(), GameState::PLAY);
}

TEST(DragnDropRush, TheTimeLimitEndsTheGameAsTheSceneSays) {
    for (const char* consequence : {"Win", "Loose"}) {
        SCOPED_TRACE(consequence);
        RushScene s;
        // Neither gauge rule can end this game: an empty gauge does not lose, and without drops
        // the maximum is never reached. The result can therefore come only from the timer.
        std::vector<Asset> assets = Gauge("false", "true", "1");
        assets.push_back(T("enum-timerupconsequence", consequence));
        ASSERT_TRUE(s.Start(assets));
        s.game->timer->delay = 3;  // as the scene record's "timer" sets it
        s.game->timer->SetRemainingTime(3);
        s.Play();
        s.h.Seconds(3.5f);
        EXPECT_FLOAT_EQ(s.Gauge(), 0);
        // The loop variable is a character pointer, so it becomes a std::string to compare the
        // text and not the address.
        EXPECT_EQ(s.game->State(), std::string(consequence) == "Win" ? GameState::WIN : GameState::LOSE);
    }
}

TEST(DragnDropRush, TheTargetStaysStillAtSpeedZeroAndBouncesInsideTheAreaOtherwise) {
    RushScene still;
    ASSERT_TRUE(still.Start(Gauge("false", "false", "5", "0")));
    still.Play();
    const auto at = still.game->TargetController->rectTransform->anchoredPosition;
    still.h.Seconds(2);
    // Exact equality is meant: at speed zero not even a rounding step may creep into the position.
    EXPECT_EQ(still.game->TargetController->rectTransform->anchoredPosition.x, at.x);

    RushScene moving;
    ASSERT_TRUE(moving.Start(Gauge("false", "false", "5", "30")));
    moving.Play();
    auto& target = *moving.game->TargetController;
    const auto area = target.rectTransform->ParentRect()->rect().size();
    // Stepping one frame at a time catches a target that leaves the area for a single frame. The
    // position is measured from the middle of the parent, so a width of 800 would allow x from
    // -400 to 400.
    for (int i = 0; i < 600; ++i) {
        moving.h.Frames(1);
        const auto p = target.rectTransform->anchoredPosition;
        ASSERT_LE(std::fabs(p.x), area.x / 2);
        ASSERT_LE(std::fabs(p.y), area.y / 2);
    }
    // Without this, a target that hardly moved would pass the loop above without ever meeting an
    // edge.
    EXPECT_GT(target.bounces, 2);
}

TEST(DragnDropRush, ValuesThatDoNotReadAreNamedAndTheWrongKindIsWarned) {
    RushScene s;
    // The case of the letters matters, since "Win" is accepted in the time limit test and "win" is
    // not. -3 and 0 are numbers, yet they are refused as out of range.
    ASSERT_TRUE(s.Start({T("enum-timerupconsequence", "win"), T("int-GaugeMaxAmount", "-3"), T("float-gaugedecaytics", "0"),
                         T("bool-winifgaugefull", "oui")}));
    for (const char* key : {"enum-timerupconsequence", "int-GaugeMaxAmount", "float-gaugedecaytics", "bool-winifgaugefull"})
        EXPECT_TRUE(s.h.log().ContainsSubstring(std::string("asset \"") + key + "\"")) << key;
    EXPECT_EQ(s.game->TimerUpConsequence, DragnDropRushController::TimerUpEffect::Loose);
    EXPECT_GT(s.game->GaugeMaxAmount, 0);
    EXPECT_GE(s.game->GaugeDecayTics, 0.05f);

    RushScene other;
    other.registry.Add(DragnDropRush::Descriptor());
    other.registry.RegisterScenes(other.h.world());
    ASSERT_TRUE(other.h.world().LoadSceneNow("DragnDropRush"));
    ScenarioUpdater* u = ScenarioUpdater::Instance(other.h.world());
    u->games = &other.registry;
    // A bare MiniGame takes the place of the expected controller, so the type named by the scene
    // cannot match the assigned game.
    u->game = &other.h.world().CreateObject("x").AddComponent<Orvik::MiniGames::MiniGame>();
    Scene scene;
    scene.type = "DragnDropRush";
    u->LaunchScene(scene, {});
    EXPECT_TRUE(other.h.log().ContainsSubstring("[ScenarioUpdater] assigned game is not of type \"DragnDropRush\"."));
}

TEST(DragnDropRush, TheSolverWinsByDragging) {
    RushScene s;
    ASSERT_TRUE(s.Start(Gauge("true", "true", "4", "12")));
    s.Play();
    // From 4 it takes at least three drops to reach 10, and more if drains come between them,
    // while the target moves at speed 12.
    ASSERT_TRUE(DragnDropRush::Solve(s.h));
    EXPECT_EQ(s.game->State(), GameState::WIN);
}

}  // namespace
