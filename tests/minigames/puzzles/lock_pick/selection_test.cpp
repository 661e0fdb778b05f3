/*
 * Plays the picture choice game as a player would: a scene record goes in through the game's
 * descriptor, then items and the validate button are tapped. SelectionScene builds the record,
 * writes its pictures to a temporary folder and taps items by index; SelectionFixture hands one
 * such scene to each fixture test. A test calls Load, then Play, then ticks. The game's lists are
 * read in between to compare what was dealt, what is right and what is ticked.
 */
#include <gtest/gtest.h>

#include "minigames/puzzles/lock_pick/lock_pick_game.h"
#include "minigames/puzzles/lock_pick/selection_game.h"
#include "minigames/puzzles/lock_pick/descriptor.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::SelectionGame;
using RovanterTest::MakeAsset;

struct SelectionScene : RovanterTest::GameScene<SelectionGame> {
    RovanterTest::TempDir dir;
    void Load(const std::optional<Rovanter::Scene>& record) {
        GameScene::Load(Rovanter::LockPick::Descriptor(), "SelectionGame", record);
    }
    // Pictures A, B, C, D: A and C are right.
    Rovanter::Scene Record(std::vector<std::string> tags = {"true", "false", "TRUE", "false"}) {
        Rovanter::Scene s;
        s.key = "scene-selection";
        // The number of tags sets the number of pictures, and the tag alone decides whether one is
        // right.
        for (size_t i = 0; i < tags.size(); ++i) {
            auto a = MakeAsset("image-item-selectiongame-" + std::to_string(i), "/files/x.png", "Image", tags[i]);
            // All assets share one value, so the file written for each index is what tells the
            // pictures apart.
            a.localPath = RovanterTest::WritePicture(dir.Path() / ("item" + std::to_string(i) + ".png"),
                                                     Engine::Color::Rgba8(40 * static_cast<int>(i), 90, 200));
            s.assets.push_back(a);
        }
        return s;
    }
    // Takes an index into allClickacbleItems, which equals the index in the record only while no
    // picture was left out. The ASSERT ends this helper, not the calling test.
    void Tick(int i) {
        ASSERT_TRUE(h.Tap(game->allClickacbleItems[static_cast<size_t>(i)]->GetGameObject()));
        h.Frames(1);
    }
};
struct SelectionFixture : testing::Test, SelectionScene {};

TEST(Selection, ExactlyTheRightPicturesWinAndAnythingElseLosesAtOnce) {
    struct Case {
        std::vector<int> ticks;
        GameState result;
    };
    const std::vector<Case> cases = {
        {{0, 2}, GameState::WIN},        // A and C
        {{0, 1, 2}, GameState::LOSE},    // one too many
        {{0}, GameState::LOSE},          // one missing
        {{0, 1, 1, 2}, GameState::WIN},  // B ticked twice is unticked
        {{}, GameState::LOSE},
    };
    for (const Case& c : cases) {
        // A validation ends the game in WIN or LOSE, so each case needs a scene of its own.
        SelectionScene f;
        f.Load(f.Record());
        f.Play();
        ASSERT_EQ(f.game->allClickacbleItems.size(), 4u);
        ASSERT_EQ(f.game->itemsToClick.size(), 2u) << "a tag \"TRUE\" is right";
        // For {0, 1, 1, 2} the ticked set grows to {0, 1}, falls back to {0} and ends as {0, 2},
        // the same as the right ones.
        for (int i : c.ticks) f.Tick(i);
        ASSERT_TRUE(f.h.Tap(*f.game->validateButton));
        EXPECT_EQ(f.game->State(), c.result) << testing::PrintToString(c.ticks);
        EXPECT_EQ(f.game->Errors(), 0) << "a wrong validation loses without counting an error";
    }
}

TEST_F(SelectionFixture, TickingShowsTheMarkAndTickingAgainTakesItAway) {
    Load(Record());
    Play();
    auto& item = *game->allClickacbleItems[1];
    EXPECT_FALSE(item.checkMark->GetGameObject().ActiveSelf());
    Tick(1);
    EXPECT_TRUE(item.checkMark->GetGameObject().ActiveSelf());
    EXPECT_EQ(game->clickedItems.size(), 1u);
    Tick(1);
    EXPECT_FALSE(item.checkMark->GetGameObject().ActiveSelf());
    EXPECT_TRUE(game->clickedItems.empty());
}

TEST_F(SelectionFixture, TheGridStartsAtItsTopAndScrollsToTheLastPicture) {
    Load(Record(std::vector<std::string>(11, "false")));
    Play();
    const Engine::Rect view = game->ScrollView->WorldRect();
    const Engine::Rect grid = game->ItemsGrid->WorldRect();
    EXPECT_NEAR(grid.yMax(), view.yMax(), 1) << "the content's top lines up with the view's";
    EXPECT_GT(grid.height, view.height) << "eleven pictures need more than the view";
    auto& last = game->allClickacbleItems.back()->GetGameObject();
    const float before = last.GetComponent<Engine::RectTransform>()->position().y;
    // The pointer ends 600 above its start, and the check asks for a rise of just over 100, so it
    // does not hang on the exact scroll distance.
    h.Drag(view.center() - Engine::Vector2{0, 300}, view.center() + Engine::Vector2{0, 300}, 12);
    h.Seconds(0.5f);
    EXPECT_GT(last.GetComponent<Engine::RectTransform>()->position().y, before + 100) << "dragging up scrolls the grid";
}

TEST_F(SelectionFixture, BadPicturesAndTagsAreNamedAndTheSceneStaysWinnable) {
    auto record = Record({"true", "maybe", "false"});
    // Overwrites only the path of the third asset; its tag stays valid, so the picture is the one
    // reason for leaving it out.
    record.assets[2].localPath = RovanterTest::WritePicture(dir.Path() / "broken.png", {}, true);
    Load(record);
    EXPECT_TRUE(h.log().ContainsSubstring("\"image-item-selectiongame-1\": the tag \"maybe\" is neither true nor false"));
    EXPECT_TRUE(h.log().ContainsSubstring("\"image-item-selectiongame-2\": the picture cannot be shown; the item is left out"));
    // Of three items the unreadable one drops out and the one tagged "maybe" stays: 3 - 1 = 2.
    EXPECT_EQ(game->allClickacbleItems.size(), 2u);
    Play();
    EXPECT_TRUE(Rovanter::LockPick::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(SelectionFixture, ASceneWithoutPicturesKeepsTheAuthoredChoices) {
    Rovanter::Scene empty;
    empty.key = "scene-empty";
    Load(empty);
    EXPECT_TRUE(h.log().ContainsSubstring("the scene has no picture to choose; the authored ones are kept"));
    // No exact number is expected, because these items come from the engine scene and not from the
    // record.
    EXPECT_FALSE(game->allClickacbleItems.empty());
}

}  // namespace
