/*
 * Plays the slingshot game through simulated touches and checks spawning, hit points, the aim's
 * limits, winning, losing, start positions and the reading of values. The fixture turns a short
 * list of assets into a configured game, then pulls and releases the sling as a finger would. A
 * test that shoots calls Setup or Configure first, then Play, then the shooting helpers, since
 * these need targets that are awake. Nothing waits on real events: every helper steps simulated
 * time until a condition holds or a limit runs out.
 */
#include <gtest/gtest.h>

#include <locale>

#include "minigames/action/slingshot/descriptor.h"
#include "minigames/action/slingshot/slingshot_game.h"
#include "tests/minigames/action/action_test_support.h"

namespace {
using Engine::Vector2;
using Orvik::MiniGames::GameState;
using namespace Rovanter::Slingshot;

using ActionTest::Text;
// Takes the shared helper's asset and changes only its group to "Dynamic". The shared one is not
// imported by name here, so plain Anchor calls in these tests get this version.
Rovanter::Asset Anchor(std::string key, std::string value) {
    Rovanter::Asset a = ActionTest::Anchor(std::move(key), std::move(value));
    a.group = "Dynamic";
    return a;
}

// A frozen target at the top middle unless the test asks otherwise: shots straight up hit it.
struct SlingshotFixture : ActionTest::GameScene<SlingshotController> {
    // Load is kept apart from SetUp so that a test looping over cases can start each one from a
    // fresh scene.
    void SetUp() override { Load(); }
    void Load() { GameScene::Load(Descriptor()); }
    void Configure(std::vector<Rovanter::Asset> assets) { GameScene::Configure(std::move(assets), "scene-sling"); }
    void Play() {
        GameScene::Play();
        h.Seconds(1.1f);  // targets wake up after a second
    }
    // Counts of the game, with frozen targets at fixed places.
    void Setup(int destroy, int onScreen, bool limited, int hp, int ammo, std::vector<std::string> positions = {"[0.5,0.8]"}) {
        // Values travel as text, the way scene data gives them. Speed 0 is what keeps the targets
        // still, so a shot aimed at a target's present position cannot miss because it moved on.
        std::vector<Rovanter::Asset> a = {Text("text-numberoftargettodestroy", std::to_string(destroy)),
                                          Text("text-maxnumberoftargetonscreen", std::to_string(onScreen)),
                                          Text("text-limitedspawn", limited ? "True" : "false"),
                                          Text("text-targethp", std::to_string(hp)),
                                          Text("text-numberofammo", std::to_string(ammo)),
                                          Text("text-targetspeed", "0"), ActionTest::Make("Size", "size-target", "[0.17,0.27]")};
        // Keys are numbered from 0 in list order. An empty list sends no anchor at all, which
        // leaves every place to the game's own choice.
        for (size_t i = 0; i < positions.size(); ++i) a.push_back(Anchor("anchor-targetposition-" + std::to_string(i), positions[i]));
        Configure(std::move(a));
    }
    Engine::RectTransform& Fork() { return *game->ShooterController->GetGameObject().GetComponent<Engine::RectTransform>(); }
    Vector2 StoneAt() { return game->ProjectileController->rectTransform->position(); }
    // Pulls the sling back by `pointerOffset` from the fork (screen pixels) and lets go.
    void Pull(Vector2 pointerOffset) {
        // The fork turns while the sling is pulled, so its position is read once and both moves
        // are measured from that same point.
        const Vector2 at = Fork().position();
        h.Press(at);
        h.MoveTo(at + pointerOffset * 0.5f);
        h.MoveTo(at + pointerOffset);
        h.Release();
    }
    // The stone leaves opposite to the pull, so the pull runs from the target towards the stone.
    // With the stone at (500, 200) and a target at (500, 800), the difference (0, -600) becomes a
    // pull of (0, -260) and the stone goes straight up. The length is 260 pixels whatever the
    // distance. The aim stops at 45 degrees, so a point further off the vertical cannot be reached
    // this way.
    void ShootAt(Vector2 screen) { Pull((StoneAt() - screen).Normalized() * 260); }
    bool StoneBack() {
        // The end of the game also counts, because after the last stone there may be no new one to
        // get ready. False means that 4 seconds went by with neither.
        return h.Until([&] { return game->gameEnded || (!game->ProjectileController->IsShooting && game->ShooterController->isReadyToShoot); }, 4);
    }
    std::vector<TargetController*> Targets() { return h.world().FindObjectsOfType<TargetController>(); }
    // A destroyed target stays in the world during its death animation, so Targets() still lists
    // it; the check on HP skips it. Returns null while only dying targets, or none, are there.
    TargetController* FirstAlive() {
        for (auto* t : Targets())
            if (t->HP > 0) return t;
        return nullptr;
    }
    // Shoots the first target still standing and waits for the stone.
    void HitOne() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // next lines still run.
        TargetController* t = FirstAlive();
        ASSERT_NE(t, nullptr);
        ShootAt(t->GetGameObject().GetComponent<Engine::RectTransform>()->position());
        ASSERT_TRUE(StoneBack());
    }
    // A label that was never bound reads as empty text, so the comparison fails with a message
    // instead of the test crashing.
    std::string Label(const Engine::Ref<Engine::Text>& t) { return t ? t->text : ""; }
};

// `initial` is the number of targets right after configuration, `created` the total over the whole
// game, replacements included.
struct SpawnCase {
    const char* name;
    bool limited;
    int destroy, onScreen, initial, created;
};

TEST_F(SlingshotFixture, TargetsComeAsTheSpawnRuleSaysUntilTheLastIsDestroyed) {
    // Limited games create as many targets as must be destroyed: 5 with 2 on screen means 2 at
    // first and 3 replacements. The unlimited game refills as long as any remain to destroy: 2 at
    // first, one after each of the first two deaths, none after the third, so 4.
    const SpawnCase cases[] = {
        {"limited, 3 of 5 on screen: 3 and never more", true, 3, 5, 3, 3},
        {"limited, 5 with 2 on screen: replacements until exactly 5", true, 5, 2, 2, 5},
        {"unlimited, 3 with 2 on screen: each death replaced while any remain", false, 3, 2, 2, 4},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        // One hit point and 30 stones keep the ammunition from deciding the result; only the spawn
        // rule does.
        Setup(c.destroy, c.onScreen, c.limited, 1, 30, {});
        EXPECT_EQ(game->TargetsCreated(), c.initial);
        EXPECT_EQ(static_cast<int>(Targets().size()), c.initial);
        Play();
        // The bound of 12 ends the loop even if targets never run out; the largest case needs 5
        // hits.
        for (int hit = 0; hit < 12 && game->State() == GameState::PLAY; ++hit) {
            // Between a death and its replacement nobody may be standing, and HitOne would fail on
            // that.
            if (FirstAlive() == nullptr) h.Until([&] { return FirstAlive() != nullptr || game->gameEnded; }, 2);
            if (game->gameEnded) break;
            HitOne();
            h.Seconds(1.6f);  // the death animation, then a replacement within 0.5 to 1.5 s
            if (!c.limited && game->TargetLeft() > 0) {
                EXPECT_EQ(static_cast<int>(Targets().size()), c.onScreen) << "the screen stays full";
            }
        }
        h.Seconds(1);
        EXPECT_EQ(game->State(), GameState::WIN);
        EXPECT_EQ(game->TargetsCreated(), c.created);
    }
}

TEST_F(SlingshotFixture, ThreeHitPointsNeedThreeHitsAndTheCountDropsOnlyAtTheThird) {
    Setup(2, 1, true, 3, 10);
    Play();
    EXPECT_EQ(Label(game->TargetsCountText), "2/2");
    HitOne();
    h.Seconds(0.6f);
    HitOne();
    h.Seconds(0.6f);
    EXPECT_EQ(Label(game->TargetsCountText), "2/2");
    // Two hits out of three leave the same target in place, neither removed nor replaced.
    EXPECT_EQ(Targets().size(), 1u);
    HitOne();
    EXPECT_EQ(Label(game->TargetsCountText), "1/2");
    EXPECT_EQ(Label(game->AmmoLeftText), "7") << "the ammo label counts the shots left";
}

TEST_F(SlingshotFixture, TheAimLeavesOppositeToThePullAndStopsAt45Degrees) {
    Setup(1, 1, true, 1, 5);
    Play();
    ShooterController& shooter = *game->ShooterController;
    const Vector2 at = Fork().position();
    h.Press(at);
    // The opposite of this pull is (-150, 300), about 27 degrees left of straight up, so the limit
    // does not come into play yet.
    h.MoveTo(at + Vector2{150, -300});
    EXPECT_LT(shooter.direction.x, 0) << "pulled down and right aims up and left";
    EXPECT_GT(shooter.direction.y, 0);
    EXPECT_TRUE(shooter.ArrowHelper->ActiveSelf()) << "the arrow shows while aiming";
    // The opposite is (-600, 20), almost level to the left. It is held at 45 degrees, which gives
    // (-0.7071, 0.7071), and a turn to the left is a positive rotation.
    h.MoveTo(at + Vector2{600, -20});
    EXPECT_FLOAT_EQ(shooter.direction.x, -0.70710677f);
    EXPECT_FLOAT_EQ(shooter.direction.y, 0.70710677f);
    EXPECT_NEAR(Fork().localRotationZ, 45, 1e-3);
    // The aim has to swing from 45 degrees left to 45 right, about 1.57 radians. One frame covers
    // at most 1, so it gets no further than about 12 degrees to the right; the frames that follow
    // complete the turn.
    h.MoveTo(at + Vector2{-600, 200});
    EXPECT_LT(shooter.direction.x, 0.7f) << "the aim turns at most MaxAngularSpeed (1 radian) a frame";
    h.Frames(3);
    EXPECT_FLOAT_EQ(shooter.direction.x, 0.70710677f) << "pulled forward and left clamps at 45 to the right";
    h.Release();
    EXPECT_FALSE(shooter.ArrowHelper->ActiveSelf());
    EXPECT_TRUE(game->ProjectileController->IsShooting);
}

TEST_F(SlingshotFixture, TheLastStoneMissingLosesAsItLeavesTheScreen) {
    Setup(1, 1, true, 1, 1, {"[0.9,0.2]"});
    Play();
    Pull({300, -30});  // up and to the left, away from the target
    // Releasing the last stone does not lose by itself, since it could still hit; the loss waits
    // until the stone has gone.
    EXPECT_NE(game->State(), GameState::LOSE);
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::LOSE; }, 2));
    EXPECT_TRUE(game->IsGameLost());
    EXPECT_TRUE(h.log().ContainsSubstring("Loose"));
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 3));
}

TEST_F(SlingshotFixture, TheLastStoneOnTheLastTargetWinsAtTheEndOfTheDeathAnimation) {
    Setup(1, 1, true, 1, 1);
    Play();
    ShootAt(FirstAlive()->GetGameObject().GetComponent<Engine::RectTransform>()->position());
    ASSERT_TRUE(h.Until([&] { return game->TargetLeft() == 0; }, 2));
    EXPECT_NE(game->State(), GameState::WIN) << "the target is still dying";
    // The count is already zero while the object is still in the world. In this gap there are no
    // stones left either, and that must not be taken for a loss.
    EXPECT_EQ(Targets().size(), 1u);
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::WIN; }, 2));
    EXPECT_TRUE(Targets().empty());
    EXPECT_FALSE(h.log().ContainsSubstring("Loose"));
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.winPopup); }, 3));
}

TEST_F(SlingshotFixture, AStoneThatHitsAndSparesTheTargetWithNoneLeftLosesOnItsReturn) {
    // Each hit takes one point, so the only stone leaves the target standing with 1 of its 2.
    Setup(1, 1, true, 2, 1);
    Play();
    HitOne();
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::LOSE; }, 3)) << "no stone left, a target standing";
}

TEST_F(SlingshotFixture, FixedStartPositionsComeFirstInOrderEvenWhenTheyOverlap) {
    Setup(4, 4, true, 1, 5, {"[0.3,0.6]", "[0.3,0.6]", "[0.7,0.4]"});
    const Vector2 area = game->Container->size();
    ASSERT_EQ(game->rectList.size(), 4u);
    const Vector2 expected[] = {{0.3f, 0.6f}, {0.3f, 0.6f}, {0.7f, 0.4f}};
    for (int i = 0; i < 3; ++i) {
        const Vector2 p = game->rectList[static_cast<size_t>(i)]->anchoredPosition;
        // Start positions are shares of the area measured from a corner, while anchored positions
        // count from its centre. In an area 1000 wide, 0.3 gives 300 - 500 = -200.
        EXPECT_NEAR(p.x, expected[i].x * area.x - area.x / 2, 0.01f) << i;
        EXPECT_NEAR(p.y, expected[i].y * area.y - area.y / 2, 0.01f) << i;
    }
    // Anchored positions are centres here, so half the size is taken off to get the rectangle's
    // corner. Only the fourth target is tested for overlap, as the fixed ones may share a place.
    const Engine::Rect fourth{game->rectList[3]->anchoredPosition.x - game->targetSize.x / 2,
                              game->rectList[3]->anchoredPosition.y - game->targetSize.y / 2, game->targetSize.x, game->targetSize.y};
    for (int i = 0; i < 3; ++i) {
        const Vector2 p = game->rectList[static_cast<size_t>(i)]->anchoredPosition;
        EXPECT_FALSE(fourth.Overlaps({p.x - game->targetSize.x / 2, p.y - game->targetSize.y / 2, game->targetSize.x, game->targetSize.y}))
            << "the random one keeps clear of " << i;
    }
}

TEST_F(SlingshotFixture, APlayAreaTooSmallForItsTargetsSaysSoAndStillPlacesEveryOne) {
    Setup(20, 20, false, 1, 5, {});
    EXPECT_TRUE(h.log().ContainsSubstring("Can't fin suitable position for target"));
    EXPECT_EQ(game->TargetsCreated(), 20);
}

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(SlingshotFixture, ValuesReadTheSameWhateverTheLocaleAndBadOnesKeepTheirDefault) {
    // With this as the global locale, a stream that follows it would stop reading "1.5" at the
    // point and give 1. The locale owns the facet and deletes it, so the bare `new` needs no
    // matching delete.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    Configure({Text("text-targetspeed", "1.5"), Text("text-targethp", "trois"), Text("text-numberofammo", "100000"),
               Text("text-limitedspawn", "peut-être"), Anchor("anchor-targetposition-0", "[1.7,0.5]"),
               Text("text-projectilespeed", "3")});
    // The global locale belongs to the whole process, so it is put back before the checks and
    // before other tests run.
    std::locale::global(before);
    EXPECT_FLOAT_EQ(game->TargetSpeed, 1.5f);
    EXPECT_EQ(game->TargetHp, 1) << "an unreadable count keeps the scene's own";
    EXPECT_EQ(game->NumberOfAmmo, 500) << "an absurd count is brought back into range";
    EXPECT_FALSE(game->LimitedSpawn);
    EXPECT_TRUE(game->TargetRelativeStartPositions.empty()) << "a start position outside the area is not taken";
    EXPECT_FLOAT_EQ(game->ProjectileSpeed, 40) << "the stone's speed is the game's own";
    // Each value that was replaced, clamped or dropped must be named in the log with its scene and
    // key.
    for (const char* key : {"text-targethp", "text-numberofammo", "text-limitedspawn", "anchor-targetposition-0"})
        EXPECT_TRUE(h.log().ContainsSubstring(std::string("[Slingshot] scene \"scene-sling\", asset \"") + key)) << key;
    EXPECT_EQ(Label(game->AmmoLeftText), "500");
}

TEST_F(SlingshotFixture, TheSolverWinsMovingTargetsByAimingThroughTouches) {
    // Six targets with 2 hit points take 12 hits, so 40 stones leave room for 28 misses against
    // moving targets.
    Configure({Text("text-numberoftargettodestroy", "6"), Text("text-maxnumberoftargetonscreen", "3"),
               Text("text-targethp", "2"), Text("text-numberofammo", "40"), Text("text-targetspeed", "4"),
               Text("text-limitedspawn", "true")});
    Play();
    EXPECT_TRUE(Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

}  // namespace
