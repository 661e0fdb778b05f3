/*
 * Draws lines between pictures with simulated drags and checks which ones stay, which are erased
 * and what each costs. The fixture records three pairs, launches the game and offers Line and
 * Lines to draw and to count. Separate cases check the geometry of a single bar without a scene,
 * and records whose pictures lack a partner, a pair id or a readable image. Several tests finish
 * with the solver, to prove that what is left can still be won.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../played_scene.h"
#include "minigames/framework/segment_bar.h"
#include "minigames/puzzles/connect/connect_game.h"
#include "minigames/puzzles/connect/descriptor.h"

namespace {
using Orvik::MiniGames::ConnectGame;
using Orvik::MiniGames::ConnectItem;
using Orvik::MiniGames::GameState;
using RovanterTest::PlayedScene;

struct ConnectFixture : testing::Test {
    // Built with the fixture, which is new for each test, so unlike a scene held by pointer it is
    // never reloaded.
    PlayedScene s{Rovanter::Connect::Descriptor()};
    ConnectGame* game = nullptr;

    // Three pairs: left pictures in a column on the left, their partners on the right in
    // another order.
    void ThreePairs() {
        // The left heights are 0.2, 0.5 and 0.8, so the pairs run from 0.2 to 0.5, 0.5 to 0.8 and
        // 0.8 to 0.2. No partner stands straight across, and matching by row would fail.
        const char* rightRows[] = {"0.5", "0.8", "0.2"};
        for (int i = 1; i <= 3; ++i) {
            const std::string id = std::to_string(i);
            s.Picture("image-leftitem-pair-" + id);
            // The column climbs by 0.3 a picture: the second pair, for instance, stands at 0.2 +
            // 0.3 * 1 = 0.5 of the height.
            s.Value("anchor-leftitem-" + id, "[0.2," + std::to_string(0.2 + 0.3 * (i - 1)) + "]", "image-leftitem-pair-" + id);
            s.Value("size-leftitem-" + id, "[0.2,0.12]", "image-leftitem-pair-" + id);
            s.Picture("image-rightitem-pair-" + id);
            s.Value("anchor-rightitem-" + id, std::string("[0.8,") + rightRows[i - 1] + "]", "image-rightitem-pair-" + id);
            s.Value("size-rightitem-" + id, "[0.2,0.12]", "image-rightitem-pair-" + id);
        }
        // A test wanting another allowance must set it after this call and before Launch.
        s.scene.authorizedAttempt = 5;
    }
    void Launch() {
        game = s.Launch<ConnectGame>("ConnectGame");
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(s.Play());
    }
    Engine::Vector2 At(const Engine::Ref<ConnectItem>& item) { return *s.h.ScreenPoint(item->GetGameObject()); }
    void Line(Engine::Vector2 from, Engine::Vector2 to) {
        s.h.Drag(from, to, 10);
        // Gives the game half a second to settle the released line before anything is read.
        s.h.Seconds(0.5f);
    }
    // An erased line can remain among the board's children until its destruction is carried out,
    // so those already marked for it are not counted.
    int Lines() {
        int n = 0;
        for (const auto& child : game->GameImage->GetGameObject().Children())
            if (child->name == "Line" && !child->IsDestroyPending()) ++n;
        return n;
    }
};

TEST_F(ConnectFixture, EachPairConnectedKeepsItsLineAndTheThirdWins) {
    ThreePairs();
    Launch();
    ASSERT_EQ(game->ItemsPairs.size(), 3u);
    // Three pairs make six items. More would mean that the recorded pictures were still there
    // beside the game's own.
    EXPECT_EQ(s.h.world().FindObjectsOfType<ConnectItem>().size(), 6u) << "the scene's own pictures are gone";
    Line(At(game->ItemsPairs[0].LeftItem), At(game->ItemsPairs[0].RightItem));
    EXPECT_TRUE(game->ItemsPairs[0].LeftItem->IsConnected);
    EXPECT_TRUE(game->ItemsPairs[0].RightItem->IsConnected);
    // A line may start from either member.
    Line(At(game->ItemsPairs[1].RightItem), At(game->ItemsPairs[1].LeftItem));
    EXPECT_EQ(game->State(), GameState::PLAY);
    Line(At(game->ItemsPairs[2].LeftItem), At(game->ItemsPairs[2].RightItem));
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_EQ(Lines(), 3) << "lines already drawn stay";
    EXPECT_EQ(game->Errors(), 0);
    EXPECT_TRUE(s.WinPopupShown());
}

TEST_F(ConnectFixture, ReleasingOnANonPartnerOrTheBoardErasesTheLineAndCostsAnError) {
    ThreePairs();
    Launch();
    // The left picture of the first pair is released on the right picture of the second: one
    // error, and neither end may be marked as connected.
    Line(At(game->ItemsPairs[0].LeftItem), At(game->ItemsPairs[1].RightItem));
    EXPECT_EQ(game->Errors(), 1);
    EXPECT_FALSE(game->ItemsPairs[0].LeftItem->IsConnected);
    EXPECT_FALSE(game->ItemsPairs[1].RightItem->IsConnected);
    // The pictures are 0.2 wide and stand at 0.2 and 0.8, which leaves the middle of the board,
    // from 0.3 to 0.7, empty.
    Line(At(game->ItemsPairs[0].LeftItem), *s.h.ScreenPoint(game->GameImage->GetGameObject()));
    EXPECT_EQ(game->Errors(), 2);
    EXPECT_EQ(Lines(), 0) << "refused lines are erased";
}

TEST_F(ConnectFixture, AConnectedPictureDrawsNothingMore) {
    ThreePairs();
    Launch();
    Line(At(game->ItemsPairs[0].LeftItem), At(game->ItemsPairs[0].RightItem));
    // Starts on a picture that already has its line and ends on one that is still free. The drag
    // is ignored rather than refused, so the count of errors stays at 0.
    Line(At(game->ItemsPairs[0].LeftItem), At(game->ItemsPairs[1].RightItem));
    EXPECT_EQ(Lines(), 1);
    EXPECT_EQ(game->Errors(), 0) << "no line, so nothing was refused";
}

TEST_F(ConnectFixture, TheLastAllowedErrorLosesAndRetryingErasesEveryLine) {
    ThreePairs();
    s.scene.authorizedAttempt = 2;
    Launch();
    Line(At(game->ItemsPairs[0].LeftItem), At(game->ItemsPairs[0].RightItem));
    // The right line above cost nothing. This wrong one and its repeat use up the allowance of
    // two.
    Line(At(game->ItemsPairs[1].LeftItem), At(game->ItemsPairs[2].RightItem));
    Line(At(game->ItemsPairs[1].LeftItem), At(game->ItemsPairs[2].RightItem));
    EXPECT_EQ(game->State(), GameState::LOSE);
    ASSERT_TRUE(s.h.Until([&] { return Rovanter::IsShown(s.refs.losePopup); }, 3));
    s.h.Seconds(0.4f);
    ASSERT_TRUE(s.h.Tap(s.refs.retry->GetGameObject()));
    ASSERT_TRUE(s.h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    s.h.Frames(2);
    EXPECT_EQ(Lines(), 0);
    EXPECT_FALSE(game->ItemsPairs[0].LeftItem->IsConnected);
    // Retrying freed the connected pair as well, so the solver has all three lines to draw again.
    EXPECT_TRUE(Rovanter::Connect::Solve(s.h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

// The length and angle are the expected results. Angles are in degrees, and a line pointing down
// has a negative one.
struct LineCase {
    Engine::Vector2 from, to;
    float length, angle;
};
class ConnectLines : public testing::TestWithParam<LineCase> {};

// A line reaches both of its ends whatever its direction (its length is the straight distance).
TEST_P(ConnectLines, ALineLiesBetweenItsEnds) {
    // The bar needs no scene or parent: LayBar writes its size, rotation and position straight
    // into the transform.
    Engine::RectTransform bar;
    Rovanter::LayBar(bar, GetParam().from, GetParam().to, 16);
    EXPECT_NEAR(bar.sizeDelta.x, GetParam().length, 0.01f);
    EXPECT_NEAR(bar.sizeDelta.y, 16, 0.01f);
    EXPECT_NEAR(bar.localRotationZ, GetParam().angle, 0.01f);
    // The bar is placed by its middle. From 100 to -200 that is -50, with a length of 300 and an
    // angle of 180.
    EXPECT_NEAR(bar.anchoredPosition.x, (GetParam().from.x + GetParam().to.x) / 2, 0.01f);
}

// The last case has both ends on the same point and must give a length and angle of 0 instead of
// an undefined direction.
INSTANTIATE_TEST_SUITE_P(Geometry, ConnectLines,
                         testing::Values(LineCase{{0, 0}, {300, 0}, 300, 0}, LineCase{{0, 0}, {300, 300}, 300 * std::sqrt(2.0f), 45},
                                         LineCase{{0, 0}, {0, -200}, 200, -90}, LineCase{{100, 100}, {-200, 100}, 300, 180},
                                         LineCase{{5, 5}, {5, 5}, 0, 0}));

TEST(ConnectConfiguration, PicturesWithoutAPartnerOrAPairIdAreNamedAndLeftOut) {
    PlayedScene s{Rovanter::Connect::Descriptor()};
    s.Picture("image-leftitem-pair-1");
    s.Picture("image-rightitem-pair-1");
    s.Picture("image-leftitem-pair-2");  // no partner
    s.Picture("image-leftitem");         // no pair id
    // The undecodable picture also takes its partner out of play, so of all these only pair 1 is
    // left.
    s.Picture("image-leftitem-pair-3", Engine::Color::White(), false);
    s.Picture("image-rightitem-pair-3");
    auto* game = s.Launch<ConnectGame>("ConnectGame");
    ASSERT_NE(game, nullptr);
    const auto& log = s.h.log();
    EXPECT_TRUE(log.ContainsSubstring("scene \"scene-test\", asset \"image-leftitem-pair-2\": no \"image-rightitem\" has the pair id \"2\""));
    EXPECT_TRUE(log.ContainsSubstring("asset \"image-leftitem\": the key has no pair id"));
    EXPECT_TRUE(log.ContainsSubstring("asset \"image-leftitem-pair-3\": its picture cannot be decoded"));
    EXPECT_TRUE(log.ContainsSubstring("asset \"image-leftitem-pair-1\": no \"anchor-leftitem\"; put in the left column"));
    ASSERT_EQ(game->ItemsPairs.size(), 1u);
    // Positions are measured from the middle of the board, so a negative x is the left column and
    // a positive one the right.
    EXPECT_LT(game->ItemsPairs[0].LeftItem->GetComponent<Engine::RectTransform>()->anchoredPosition.x, 0);
    EXPECT_GT(game->ItemsPairs[0].RightItem->GetComponent<Engine::RectTransform>()->anchoredPosition.x, 0);
    ASSERT_TRUE(s.Play());
    EXPECT_TRUE(Rovanter::Connect::Solve(s.h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST(ConnectConfiguration, AnotherKindOfGameIsWarnedAboutAndLeftAlone) {
    PlayedScene s{Rovanter::Connect::Descriptor()};
    s.Picture("image-item-1");
    EXPECT_TRUE(s.WrongKindWarned("ConnectGame", "connectGame"));
}

}  // namespace
