/*
 * Plays a game whose targets travel from a hiding place to a showing point and back, where a touch
 * adds or takes off points until a maximum is reached. The helpers build one group of assets per
 * target and put them in a scene whose tag carries that maximum. Start loads the scene, Play
 * presses the button that closes the tutorial, and Shown waits for a target to arrive before a
 * test touches it. Faulty data is checked through the log and through whether the game refuses the
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/action/whack_a_mole/descriptor.h"
#include "minigames/action/whack_a_mole/whack_a_mole_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"
#include "tests/support/game_scene.h"

namespace {
using namespace Rovanter;
using Orvik::MiniGames::GameState;
using WhackAMole::MovingTarget;
using WhackAMole::WhackAMoleGame;

// Without a refKey argument the asset's own refKey is left untouched rather than set to empty
// text.
Asset A(std::string key, std::string value, std::string type = "Text", std::string refKey = "") {
    Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType(std::move(type));
    if (!refKey.empty()) a.refKey = std::move(refKey);
    return a;
}

// One target's assets: hiding place, showing point, value, wait and speed.
std::vector<Asset> Target(int i, const std::string& value, const std::string& x, const std::string& speed = "40") {
    // The image's key is the refKey of the six other assets, which is what ties them to the same
    // target. Hiding place and showing point share their x, so the trip is purely vertical, from
    // 0.2 to 0.5.
    const std::string k = "image-target-" + std::to_string(i);
    return {A(k, "", "Image"),
            A("anchor-target-" + std::to_string(i), "[" + x + ",0.2]", "Anchor", k),
            A("destination-target-" + std::to_string(i), "[" + x + ",0.5]", "Anchor", k),
            A("size-target-" + std::to_string(i), "[0.15,0.1]", "Size", k),
            A("valuetoadd-target-" + std::to_string(i), value, "Text", k),
            A("waitingtime-target-" + std::to_string(i), "1.5", "Text", k),
            A("speed-target-" + std::to_string(i), speed, "Text", k)};
}

// Not a test fixture itself, so a test can also create one as a plain local object, with a world
// and a log of its own.
struct MoleScene : RovanterTest::GameScene<WhackAMoleGame> {
    bool Start(const std::string& tag, std::vector<Asset> assets, int attempts = 5) {
        Scene scene;
        scene.key = "scene-moles";
        scene.tag = tag;
        scene.authorizedAttempt = attempts;
        scene.assets = std::move(assets);
        Load(WhackAMole::Descriptor(), "WhackAMole", scene);
        // A failed ASSERT inside Load only leaves Load, so the recorded failure is looked up here
        // to let the caller stop.
        return game != nullptr && !testing::Test::HasFatalFailure();
    }
    void Play() {
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        h.Seconds(0.3f);
        ASSERT_EQ(game->State(), GameState::PLAY);
    }
    // Waits until the target rests at its showing point.
    bool Shown(MovingTarget& t) {
        // Arrival means closer than half a unit to the showing point. The limit is generous
        // because a target may have to wait for its turn.
        return h.Until([&] {
            const auto d = t.RectTransform->anchoredPosition - t.PointToReach->anchoredPosition;
            return std::hypot(d.x, d.y) < 0.5f;
        }, 20);
    }
};

struct Mole : testing::Test, MoleScene {};

// Keeps the order of the parts, so the first group becomes MovingTargets[0], the second
// MovingTargets[1], and so on.
std::vector<Asset> Join(std::initializer_list<std::vector<Asset>> parts) {
    std::vector<Asset> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(Mole, ExactlyOneTargetMovesFirst) {
    for (int count : {1, 3, 6}) {
        std::vector<Asset> assets;
        for (int i = 0; i < count; ++i)
            for (Asset& a : Target(i, "1", "0.5")) assets.push_back(a);
        ASSERT_TRUE(Start("5", assets));
        int first = 0;
        // MoveFirst adds 0 or 1 per target, so the sum is the number of targets that start. One is
        // right whether there is a single target or six.
        for (const auto& t : game->MovingTargets) first += t->MoveFirst;
        EXPECT_EQ(first, 1) << count << " targets";
    }
}

TEST_F(Mole, GoodTargetsScoreUpToTheClampedMaximumAndWin) {
    ASSERT_TRUE(Start("5", Target(0, "2", "0.5")));
    Play();
    MovingTarget& t = *game->MovingTargets[0];
    // Each hit is worth 2 and the maximum is 5: 2, 4, then 6 is cut to 5, which wins.
    for (int expected : {2, 4, 5}) {
        ASSERT_TRUE(Shown(t));
        ASSERT_TRUE(h.Tap(t.GetGameObject()));
        h.Tap(t.GetGameObject());  // a second touch on the same trip counts nothing
        EXPECT_EQ(game->currentPoint, expected);
        EXPECT_EQ(game->PointDisplayer->text, std::to_string(expected) + "/5");
        if (expected < 5) {
            // Touched while showing, it goes back down at once; the mark clears on its way up.
            h.Seconds(0.3f);
            // More than one unit away from the showing point after 0.3 s, so the target left
            // without serving out its wait. After the winning touch this is not checked, as
            // targets move only while the game is being played.
            EXPECT_GT(std::fabs(t.RectTransform->anchoredPosition.y - t.PointToReach->anchoredPosition.y), 1.0f);
        }
    }
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_TRUE(h.Until([&] { return IsShown(refs.winPopup); }, 3));
}

TEST_F(Mole, ABadTargetTakesPointsOffAndCountsAnError) {
    // The maximum of 5 is out of reach with one touch on the good target, so the game is still
    // running at the last checks.
    ASSERT_TRUE(Start("5", Join({Target(0, "-1", "0.3"), Target(1, "3", "0.7")})));
    Play();
    MovingTarget& bad = *game->MovingTargets[0];
    MovingTarget& good = *game->MovingTargets[1];
    ASSERT_TRUE(Shown(bad));
    ASSERT_TRUE(h.Tap(bad.GetGameObject()));
    // The score starts at 0, so taking off 1 leaves it there, yet the touch still counts as an
    // error.
    EXPECT_EQ(game->currentPoint, 0) << "never below zero";
    EXPECT_EQ(game->Errors(), 1);
    EXPECT_TRUE(bad.FeedBackImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(bad.FeedBackImage->sprite, game->WrongTargetFeedback);
    ASSERT_TRUE(Shown(good));
    ASSERT_TRUE(h.Tap(good.GetGameObject()));
    EXPECT_EQ(game->currentPoint, 3);
    EXPECT_EQ(good.FeedBackImage->sprite, game->RightTargetFeedBack);
}

TEST_F(Mole, TargetsOnlyMoveWhilePlaying) {
    ASSERT_TRUE(Start("5", Target(0, "1", "0.5")));
    MovingTarget& t = *game->MovingTargets[0];
    const auto before = t.RectTransform->anchoredPosition;
    // Longer than the target's waiting time of 1.5 s, so a target that ignored the tutorial would
    // have had time to set off.
    h.Seconds(2);
    EXPECT_EQ(t.RectTransform->anchoredPosition.y, before.y) << "the tutorial is open";
    Play();
    EXPECT_TRUE(Shown(t));
}

// `log` is a piece of the message that must appear. `refused` tells a scene that cannot be won
// from one that still plays despite the bad value.
struct BadCase {
    const char* name;
    std::string tag;
    std::vector<Asset> assets;
    const char* log;
    bool refused;
};

TEST_F(Mole, BadValuesAreNamedAndAnUnreachableMaximumIsRefused) {
    std::vector<Asset> nonNumeric = Target(0, "beaucoup", "0.5");
    std::vector<Asset> offBoard = Target(0, "1", "1.4");
    // The first three cases leave no maximum that can be reached: unreadable, only negative
    // targets, or zero. The last three spoil a single property of a target, which is reported
    // without refusing the scene.
    const BadCase cases[] = {
        {"tag not a number", "cinq", Target(0, "1", "0.5"), "the WhackAMole step refuses scene \"scene-moles\": tag: the maximum score \"cinq\" is not a whole number", true},
        {"no target worth points", "5", Target(0, "-2", "0.5"), "can never be reached: no target is worth points", true},
        {"maximum zero", "0", Target(0, "1", "0.5"), "the maximum score 0 is not above zero", true},
        {"a value not a number", "5", nonNumeric, "asset \"valuetoadd-target-0\": \"beaucoup\" is not a number; the configuration stops", false},
        {"an anchor off the picture", "5", offBoard, "asset \"anchor-target-0\": the position \"[1.4,0.2]\" lies outside the picture", false},
        {"no speed", "5", Target(0, "1", "0.5", "0"), "no speed above zero; the target moves at speed 20", false},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the logs apart; otherwise a message from an earlier case
        // could satisfy a later check.
        MoleScene m;
        ASSERT_TRUE(m.Start(c.tag, c.assets));
        if (!m.game) continue;
        EXPECT_TRUE(m.h.log().ContainsSubstring(c.log));
        EXPECT_EQ(m.game->IsRefused(), c.refused);
    }
}

TEST_F(Mole, TheWrongKindIsWarned) {
    registry.Add(WhackAMole::Descriptor());
    registry.RegisterScenes(h.world());
    ASSERT_TRUE(h.world().LoadSceneNow("WhackAMole"));
    Scene scene;
    scene.type = "WhackAMole";
    scene.tag = "3";
    auto& other = h.world().CreateObject("other").AddComponent<Orvik::MiniGames::MiniGame>();
    ScenarioUpdater* u = ScenarioUpdater::Instance(h.world());
    u->games = &registry;
    // The updater is handed a plain MiniGame although the scene asks for WhackAMole, and this
    // mismatch is what has to be reported.
    u->game = &other;
    u->LaunchScene(scene, {});
    EXPECT_TRUE(h.log().ContainsSubstring("[ScenarioUpdater] assigned game is not of type \"whackAMole\". Can not update game from JSon data."));
}

TEST_F(Mole, TheSolverWinsByTouchesAndSparesTheBadTargets) {
    // Four points can be made as 2 + 2 or 2 + 1 + 1. Zero errors at the end shows that the target
    // worth -1 was never touched, which the win alone would not prove.
    ASSERT_TRUE(Start("4", Join({Target(0, "1", "0.2"), Target(1, "-1", "0.5"), Target(2, "2", "0.8")})));
    Play();
    ASSERT_TRUE(WhackAMole::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_EQ(game->Errors(), 0);
}

}  // namespace
