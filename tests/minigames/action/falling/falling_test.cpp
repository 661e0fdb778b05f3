/*
 * Runs the falling items game and checks its drop order, scoring, errors, speed steps, time limit
 * and refusal of records that cannot be won. Item and Setup build the assets and configure the
 * game, and after Play a test takes an item from NextDrop and hands it to Follow, which steers the
 * collector under it or away from it. Score and errors are compared before and after each landing.
 * Tests that replace the level or the timer's delay do so before Play.
 */
#include <gtest/gtest.h>

#include "minigames/action/falling/descriptor.h"
#include "minigames/action/falling/falling_game.h"
#include "minigames/framework/timer.h"
#include "tests/minigames/action/action_test_support.h"

namespace {
using ActionTest::Anchor;
using ActionTest::Part;
using ActionTest::Text;
using Engine::Vector2;
using Orvik::MiniGames::GameState;
using namespace Rovanter::Falling;

struct FallingFixture : ActionTest::GameScene<FallingGame> {
    void SetUp() override { Load(Descriptor()); }

    // One item asset with its kind, value and fall.
    void Item(std::vector<Rovanter::Asset>& a, const std::string& name, const char* kind, int value, int w = 120) {
        // An item is made of parts tied to the picture's key: the kind with its value, and an
        // anchor whose second number, -400, becomes the vertical speed. An item without the anchor
        // is reported as one that would not fall.
        const std::string key = "image-item-" + name;
        a.push_back(pictures.Image(key, w, 100));
        a.push_back(Part(Text("data-item-" + name, kind), key, std::to_string(value)));
        a.push_back(Part(Anchor("anchor-item-" + name, "[0,-400]"), key, "false"));
    }
    // A game of one item per kind (or only those asked for), scores 0..max.
    void Setup(int max, std::vector<const char*> kinds = {"Collect", "Avoid", "Life"}, int min = 0) {
        std::vector<Rovanter::Asset> a = {Text("data-difficulty", "1"), Text("data-minimumscore", std::to_string(min)),
                                          Text("data-maximumscore", std::to_string(max))};
        // The kind doubles as the item's name, so a kind listed twice would produce the same keys
        // twice.
        for (const char* k : kinds) Item(a, k, k, 10);
        Configure(std::move(a));
        // Three errors are allowed so that the trap caught on purpose does not end the game before
        // the heart arrives.
        game->canHaveError = true;
        game->maximumErrors = 3;
    }
    std::vector<FallingItem*> Falling() {
        std::vector<FallingItem*> out;
        // The search also finds the templates that drops are made from and items already
        // collected, and neither can land any more.
        for (FallingItem* i : h.world().FindObjectsOfType<FallingItem>())
            if (!i->isTemplate && !i->isCollected) out.push_back(i);
        return out;
    }
    // The next thing to land: the lowest one still in the air (waiting for a drop if none is).
    FallingItem* NextDrop(float seconds = 4) {
        // Stays null if nothing drops within the given seconds, so callers assert on it before
        // use. The wait ends at the first check that finds an item, and the smallest y among those
        // in the air wins.
        FallingItem* lowest = nullptr;
        h.Until([&] {
            for (FallingItem* i : Falling())
                if (lowest == nullptr || i->rectTransform->position().y < lowest->rectTransform->position().y) lowest = i;
            return lowest != nullptr;
        }, seconds);
        return lowest;
    }
    // The drop number, counted from 0, follows a seven character prefix in the object's name.
    // std::stoi throws if no digits are there, so renaming the drops breaks this.
    static int DropIndex(const FallingItem& item) { return std::stoi(item.GetGameObject().name.substr(7)); }
    void Follow(FallingItem& item, bool catchIt) {
        // The item can be destroyed when it lands. The Ref then tests as empty where a plain
        // reference would dangle, so callers must not read the item after Follow returns.
        Engine::Ref<FallingItem> ref(item);
        const float y = game->collector->GetGameObject().GetComponent<Engine::RectTransform>()->position().y;
        // The x is taken once, which relies on a straight fall. A miss presses 600 to the side,
        // turning back beyond 700: an item at 900 is answered at 300, one at 200 at 800.
        const float x = item.rectTransform->position().x + (catchIt ? 0.0f : (item.rectTransform->position().x > 700 ? -600.0f : 600.0f));
        h.Press({x, y});
        h.Until([&] { return !ref || ref->isCollected; }, 8);
        h.Release();
    }
};

TEST_F(FallingFixture, EachKindComesInItsTurnAndDoesWhatItSaysWhenCaughtOrMissed) {
    Setup(1000);
    Play();
    bool missedOne = false, heartSeen = false;
    int avoidCaught = 0;
    // Drop 7 brings the heart, so 14 rounds are a generous limit. The trap caught at drop 2
    // supplies the error that makes the heart appear.
    for (int n = 0; n < 14 && !heartSeen; ++n) {
        FallingItem* item = NextDrop();
        ASSERT_NE(item, nullptr);
        // The number comes from the name and not from n, so the expected kind stays right even if
        // a drop lands while another is being followed.
        const int k = DropIndex(*item);
        SCOPED_TRACE("drop " + std::to_string(k));
        // The drop made when `spawns` is k: a heart every 7th (an error shows), traps on even k >= 2.
        const ItemType expected = k >= 1 && k % 7 == 0 ? ItemType::LIFE : k >= 2 && k % 2 == 0 ? ItemType::AVOID : ItemType::COLLECTIBLE;
        // By the rule above, drop 6 is a trap, 7 a heart and 9 a collectible. 14 would be a heart
        // as well, because the sevens are tested before the even numbers.
        EXPECT_EQ(item->itemType, expected);
        const int score = game->actualScore, errors = game->Errors();
        switch (item->itemType) {
            case ItemType::COLLECTIBLE:
                // The first collectible is missed and the later ones are caught, since the flag is
                // still false on the first pass. It changes only after the score has been
                // compared.
                Follow(*item, missedOne);
                EXPECT_EQ(game->actualScore, missedOne ? score + 10 : std::max(0, score - 10)) << (missedOne ? "caught" : "missed");
                missedOne = true;
                break;
            case ItemType::AVOID:
                Follow(*item, avoidCaught == 0);
                EXPECT_EQ(game->Errors(), errors + (avoidCaught == 0 ? 1 : 0));
                ++avoidCaught;
                break;
            case ItemType::LIFE:
                Follow(*item, true);
                EXPECT_EQ(game->Errors(), errors - 1);
                heartSeen = true;
                break;
        }
    }
    EXPECT_TRUE(heartSeen);
}

TEST_F(FallingFixture, MissingMoreThanTheScoreLeavesItAtZeroAndTheMaximumWinsAtOnce) {
    Setup(20, {"Collect"});
    Play();
    FallingItem* first = NextDrop();
    ASSERT_NE(first, nullptr);
    // The miss would take the score to -10. Were that kept, the two catches below would end at 10
    // and not at the maximum of 20.
    Follow(*first, false);
    EXPECT_EQ(game->actualScore, 0);
    for (int caught = 0; caught < 2 && game->State() == GameState::PLAY; ++caught) {
        FallingItem* next = NextDrop();
        ASSERT_NE(next, nullptr);
        Follow(*next, true);
    }
    EXPECT_EQ(game->actualScore, 20);
    EXPECT_EQ(game->State(), GameState::WIN) << "before any time limit";
}

TEST_F(FallingFixture, LevelsSpeedUpDropsAndFallsInSteps) {
    Setup(1000, {"Collect"});
    game->currentLevel = {1, 10, 10, 4, 2, 0.5f, 20};
    // The level was replaced after Setup had configured the game, so Initialize runs again to
    // start from these numbers.
    game->Initialize();
    Play();
    auto dropNamed = [&](int k) -> FallingItem* {
        for (FallingItem* i : Falling())
            if (DropIndex(*i) == k) return i;
        return nullptr;
    };
    ASSERT_TRUE(h.Until([&] { return game->spawns == 1; }, 5));
    h.Frames(2);
    ASSERT_NE(dropNamed(0), nullptr);
    const float fall0 = dropNamed(0)->objectRigidBody->Velocity().y;
    EXPECT_NEAR(fall0, -400, 1);
    // Pauses last at most 4 s here, so nine drops need about 36 s and fit within the 60.
    ASSERT_TRUE(h.Until([&] { return game->spawns == 9; }, 60));
    EXPECT_EQ(game->difficultyLevel(), 0);
    ASSERT_TRUE(h.Until([&] { return game->spawns == 10; }, 10));
    EXPECT_EQ(game->difficultyLevel(), 1) << "the tenth drop takes a step";
    // The step takes 10% off both ends of the range: 4 becomes 3.6 and 2 becomes 1.8. The next
    // pause is already drawn from the new range.
    EXPECT_NEAR(game->maxSpawnRandomDelay, 3.6f, 1e-4);
    EXPECT_NEAR(game->minSpawnRandomDelay, 1.8f, 1e-4);
    EXPECT_GE(game->spawnDelay, 1.8f);
    ASSERT_TRUE(h.Until([&] { return game->spawns == 11; }, 10));
    h.Frames(2);
    ASSERT_NE(dropNamed(10), nullptr);
    // Drop 10 is the first one made after the step, so it falls at -400 * 1.2 = -480.
    EXPECT_NEAR(dropNamed(10)->objectRigidBody->Velocity().y, fall0 * 1.2f, 1) << "20% faster after one step";
}

TEST_F(FallingFixture, ThePauseBetweenDropsNeverGoesBelowItsFloor) {
    Setup(1000, {"Collect"});
    // Here each drop takes a step that cuts the range by 60%, so it soon shrinks to almost nothing
    // and only the floor of 0.5 s keeps the drops apart.
    game->currentLevel = {1, 60, 1, 1, 0.8f, 0.5f, 0};
    game->Initialize();
    Play();
    ASSERT_TRUE(h.Until([&] { return game->spawns == 8; }, 60));
    EXPECT_LT(game->maxSpawnRandomDelay, 0.01f);
    EXPECT_FLOAT_EQ(game->spawnDelay, 0.5f);
}

TEST_F(FallingFixture, TheTimeLimitWinsOrLosesByTheMinimumScore) {
    for (const bool enough : {true, false}) {
        SCOPED_TRACE(enough ? "score reached" : "score short");
        // Each pass loads the scene again so that the score and clock of the first do not carry
        // over.
        Load(Descriptor());
        Setup(1000, {"Collect"}, enough ? 10 : 500);
        auto* timer = h.world().FindObjectOfType<Orvik::Utility::Timer>();
        ASSERT_NE(timer, nullptr);
        timer->delay = 5;
        Play();
        FallingItem* first = NextDrop();
        ASSERT_NE(first, nullptr);
        // One catch is worth 10, which meets a minimum of 10 and falls short of 500. The maximum
        // of 1000 is out of reach in 5 s, so the clock decides.
        Follow(*first, true);
        ASSERT_TRUE(h.Until([&] { return game->State() == GameState::WIN || game->State() == GameState::LOSE; }, 8));
        EXPECT_EQ(game->State(), enough ? GameState::WIN : GameState::LOSE);
    }
}

TEST_F(FallingFixture, AnEmptyLevelTableWideItemsAndBadValuesStillPlay) {
    // The table is emptied before Configure, which is where the difficulty is looked up and the
    // warning logged.
    game->Levels.clear();
    std::vector<Rovanter::Asset> a = {Text("data-difficulty", "9"), Text("data-maximumscore", "beaucoup")};
    Item(a, "huge", "Collect", 5, 3000);
    a.push_back(pictures.Image("image-item-still", 100, 100));
    a.push_back(Part(Text("data-item-still", "Collect"), "image-item-still", "5"));
    Configure(std::move(a));
    EXPECT_TRUE(h.log().ContainsSubstring("the difficulty table is empty"));
    EXPECT_TRUE(h.log().ContainsSubstring("[FallingGame] scene \"scene-test\", asset \"data-maximumscore\""));
    EXPECT_TRUE(h.log().ContainsSubstring("scene \"scene-test\", asset \"image-item-huge\": it is larger"));
    EXPECT_TRUE(h.log().ContainsSubstring("scene \"scene-test\", asset \"image-item-still\": it would not fall"));
    // A maximum that does not read as a number leaves 100 in place. Both odd items are kept too:
    // the wide one is shrunk and the still one is given a fall.
    EXPECT_EQ(game->maxScore, 100);
    ASSERT_EQ(game->itemsToCollect.size(), 2u);
    EXPECT_LE(game->itemsToCollect[0]->rectTransform->sizeDelta.x, kMaxItemSide);
    Play();
    FallingItem* drop = NextDrop();
    ASSERT_NE(drop, nullptr);
    h.Frames(3);
    EXPECT_LT(drop->objectRigidBody->Velocity().y, -50) << "every item falls";
}

// A record whose score no catch can reach is refused (the flow passes the scene) rather than
// shown to a player who would wait out the clock for nothing.
TEST_F(FallingFixture, ARecordWhoseMinimumNoCatchCanReachIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> items;  // kind, value
        int minimum;
        bool refused;
    } cases[] = {
        {"no item at all", {}, 0, true},
        {"only items to avoid and lives", {{"Avoid", 10}, {"Life", 10}}, 10, true},
        {"a collectible worth nothing", {{"Collect", 0}}, 5, true},
        {"a collectible that takes points away", {{"Collect", -5}}, 5, true},
        {"no points needed: the clock wins", {{"Avoid", 10}}, 0, false},
        {"one collectible worth points, dropped again and again", {{"Collect", 1}, {"Avoid", 10}}, 500, false},
    };
    // With a minimum of 0 an empty list is refused while a lone trap is accepted. A value of 1 can
    // meet a minimum of 500 because the same item drops repeatedly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Descriptor());
        std::vector<Rovanter::Asset> a = {Text("data-difficulty", "1"), Text("data-minimumscore", std::to_string(c.minimum)),
                                          Text("data-maximumscore", "1000")};
        int n = 0;
        // The running number keeps the asset keys distinct even if a case lists the same kind
        // twice.
        for (const auto& [kind, value] : c.items) Item(a, kind + std::to_string(n++), kind, value);
        Configure(std::move(a));
        EXPECT_EQ(game->IsRefused(), c.refused);
    }
}

TEST_F(FallingFixture, TheSolverCatchesAndDodgesToTheMaximum) {
    // Sixty points take six catches of 10, long enough for traps to come down among the
    // collectibles.
    Setup(60);
    Play();
    EXPECT_TRUE(Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_EQ(game->Errors(), 0);
}

}  // namespace
