/*
 * Checks the game in which a finger traces a figure of points joined by corridors. Anchors in the
 * scene record become points, and neighbouring points are joined, so three anchors give two
 * corridors. A held finger lights the points it passes and leaves dots; leaving the figure costs
 * one error and erases the trace, and lifting the finger early erases it without an error. The
 * tests drive this with Press, small moves and Release, so a trace lasts as long as the finger
 * stays down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../played_scene.h"
#include "minigames/puzzles/tracing/descriptor.h"
#include "minigames/puzzles/tracing/tracing_game.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::TracingGame;
using RovanterTest::PlayedScene;

struct TracingFixture : testing::Test {
    PlayedScene s{Rovanter::Tracing::Descriptor()};
    TracingGame* game = nullptr;

    // A, B, C: an upright corridor then a slanted one.
    void Launch(std::vector<std::string> anchors = {"[0.3,0.3]", "[0.3,0.7]", "[0.7,0.5]"}) {
        // The number in the key is the point's index, and consecutive anchors are joined by a
        // corridor.
        for (size_t i = 0; i < anchors.size(); ++i) s.Value("anchor-point-" + std::to_string(i), anchors[i]);
        s.Picture("image-pointon-tracinggame", Engine::Color::Rgba8(255, 214, 102));
        s.Picture("image-pointoff-tracinggame", Engine::Color::Rgba8(120, 120, 140));
        // Leaves room for the single error that some tests make, so that it does not end the game.
        s.scene.authorizedAttempt = 5;
        game = s.Launch<TracingGame>("TracingGame");
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(s.Play());
    }
    Engine::Vector2 P(size_t i) { return *s.h.ScreenPoint(game->points.at(i)->GetGameObject()); }
    // Moves the held finger in small steps (24 pixels) to `to`.
    void Follow(Engine::Vector2 from, Engine::Vector2 to) {
        // The division is cut to a whole number: 100 pixels give 4 steps of 25. At least one step
        // is kept, because a path under 24 pixels would otherwise make no move at all.
        const int steps = std::max(1, static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 24));
        // Starts at 1 because the finger is already at `from`; the last step has t = 1 and arrives
        // at `to`.
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            s.h.MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
    }
    // Counts active children only, since a dot that is switched off may still hang under the
    // container.
    int Dots() {
        int n = 0;
        for (const auto& c : game->DrawContainer->GetGameObject().Children()) n += c->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(TracingFixture, TracingFromAThroughBToCLightsEveryPointAndWinsHalfASecondLater) {
    Launch();
    ASSERT_EQ(game->points.size(), 3u);
    ASSERT_EQ(game->corridors.size(), 2u);
    s.h.Press(P(0));
    EXPECT_TRUE(game->points[0]->IsOn());
    Follow(P(0), P(1));
    Follow(P(1), P(2));
    EXPECT_EQ(game->Lit(), 3);
    EXPECT_GT(Dots(), 5) << "the finger leaves a trail";
    EXPECT_EQ(game->State(), GameState::PLAY);
    // The win is delayed after the last point lights: the game still plays after 0.3 seconds and
    // has won after 0.6. The finger stays down throughout, so the win does not wait for its
    // release.
    s.h.Seconds(0.3f);
    EXPECT_EQ(game->State(), GameState::PLAY);
    s.h.Seconds(0.3f);
    EXPECT_EQ(game->State(), GameState::WIN);
    s.h.Release();
    EXPECT_EQ(game->Errors(), 0);
    EXPECT_TRUE(s.WinPopupShown());
}

TEST_F(TracingFixture, TheOrderIsFreeAsLongAsTheFingerStaysInside) {
    Launch();
    // Starts at B, goes to A and comes back over B on the way to C, so passing a lit point again
    // must neither cost an error nor stop the win.
    s.h.Press(P(1));
    Follow(P(1), P(0));
    Follow(P(0), P(1));
    Follow(P(1), P(2));
    s.h.Seconds(0.6f);
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_FALSE(game->RightDraw) << "started on a middle point";
}

TEST_F(TracingFixture, LeavingACorridorMidWayCostsOneErrorErasesTheTraceAndLocksThePoints) {
    Launch();
    s.h.Press(P(0));
    const Engine::Vector2 mid{(P(0).x + P(1).x) / 2, (P(0).y + P(1).y) / 2};
    Follow(P(0), mid);
    // The first corridor is upright, so a move straight to the left leaves it by its side, halfway
    // between two points.
    const Engine::Vector2 outside{mid.x - 300, mid.y};
    Follow(mid, outside);
    EXPECT_EQ(game->Errors(), 1);
    EXPECT_TRUE(game->HasGenerateError());
    EXPECT_EQ(game->Lit(), 0) << "every point goes off";
    EXPECT_EQ(Dots(), 0) << "the trail vanishes";
    // The finger moves on outside without being lifted, which must not be charged as a second
    // error.
    Follow(outside, {outside.x, outside.y - 200});
    EXPECT_EQ(game->Errors(), 1) << "one trace costs one error";
    s.h.Release();
    s.h.Frames(1);
    EXPECT_FALSE(game->HasGenerateError()) << "lifting the finger ends the faulty trace";
}

TEST_F(TracingFixture, APointOfAFaultyTraceStaysOffUntilTheFingerComesBack) {
    Launch();
    s.h.Press(P(0));
    Follow(P(0), {P(0).x - 300, P(0).y});
    ASSERT_TRUE(game->HasGenerateError());
    // Calls the point directly, because a finger cannot get to B without coming back into the
    // figure, and that would clear the error first.
    game->points[1]->SetOnPass();
    EXPECT_FALSE(game->points[1]->IsOn()) << "a trace with an error lights nothing";
    Follow({P(0).x - 300, P(0).y}, P(0));
    EXPECT_FALSE(game->HasGenerateError()) << "coming back into the figure clears it";
    Follow(P(0), P(1));
    EXPECT_TRUE(game->points[1]->IsOn());
}

TEST_F(TracingFixture, LiftingTheFingerBeforeTheEndSwitchesEveryPointOff) {
    Launch();
    s.h.Press(P(0));
    Follow(P(0), P(1));
    // A and B are lit and C is not, so the figure is unfinished when the finger lifts.
    EXPECT_EQ(game->Lit(), 2);
    s.h.Release();
    s.h.Frames(1);
    EXPECT_EQ(game->Lit(), 0);
    EXPECT_EQ(Dots(), 0);
    EXPECT_EQ(game->Errors(), 0);
}

TEST_F(TracingFixture, ASlantedCorridorIsDrawnAsWideAsItIsTested) {
    Launch();
    const auto& corridor = *game->corridors[1];
    const float width = 1.125f * game->Table.PointSize;
    EXPECT_NEAR(corridor.sizeDelta.y, width, 0.01f);
    const Engine::Vector2 b = game->points[1]->RectTransform()->anchoredPosition, c = game->points[2]->RectTransform()->anchoredPosition;
    // The length is the distance between the two centres plus one width, so the corridor reaches
    // half a width beyond each point.
    EXPECT_NEAR(corridor.sizeDelta.x, std::hypot(c.x - b.x, c.y - b.y) + width, 0.01f) << "it reaches both points";
    // Just inside and just outside the drawn edge, across the middle of the corridor.
    const Engine::Vector2 mid = corridor.LocalToWorld({0, 0});
    // Taking the centre away leaves a vector across the slanted corridor that can be stretched.
    // With a PointSize of 80 the width is 90 and its edge lies at 45: the first probe is at 41,
    // inside, and the second at 41 * 1.2 = 49.2, outside.
    const Engine::Vector2 across = corridor.LocalToWorld({0, width / 2 - 4}) - mid;
    EXPECT_TRUE(game->InsideFigure(mid + across));
    EXPECT_FALSE(game->InsideFigure(mid + across * 1.2f));
}

TEST(TracingConfiguration, AOnePointFigureIsWonByATouchAndAFigureWithoutPointsIsRefused) {
    {
        // This block ends the first scene before the second one is built. Its only anchor is
        // numbered 1, so the numbering need not start at 0, and no point pictures are given, which
        // is reported without stopping the game.
        PlayedScene s{Rovanter::Tracing::Descriptor()};
        s.Value("anchor-point-1", "[0.5,0.5]");
        auto* game = s.Launch<TracingGame>("TracingGame");
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(s.h.log().ContainsSubstring("scene \"scene-test\", asset \"anchor-point\": a figure of one point"));
        EXPECT_TRUE(s.h.log().ContainsSubstring("a point picture is missing; discs are drawn"));
        ASSERT_TRUE(s.Play());
        EXPECT_TRUE(Rovanter::Tracing::Solve(s.h));
        EXPECT_EQ(game->State(), GameState::WIN);
    }
    PlayedScene s{Rovanter::Tracing::Descriptor()};
    // The unreadable anchor is reported and left out. As it was the only one, no point remains and
    // the scene is refused.
    s.Value("anchor-point-1", "[loin,0.5]");
    auto* game = s.Launch<TracingGame>("TracingGame");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"anchor-point-1\": \"[loin,0.5]\" is not two numbers"));
    EXPECT_TRUE(s.h.log().ContainsSubstring("the TracingGame step refuses scene \"scene-test\": no \"anchor-point\""));
    EXPECT_TRUE(game->IsRefused());
}

TEST(TracingConfiguration, AnotherKindOfGameIsWarnedAboutAndLeftAlone) {
    PlayedScene s{Rovanter::Tracing::Descriptor()};
    s.Value("anchor-point-1", "[0.5,0.5]");
    EXPECT_TRUE(s.WrongKindWarned("TracingGame", "tracingGame"));
}

TEST(TracingSolver, TheSolverTracesAZigzagByTouchesAlone) {
    PlayedScene s{Rovanter::Tracing::Descriptor()};
    // Each corridor climbs or falls by 0.6 of the height and turns sharply at the next point, so a
    // solver that cut the corners would leave the figure and count errors.
    const char* anchors[] = {"[0.1,0.2]", "[0.3,0.8]", "[0.5,0.2]", "[0.7,0.8]", "[0.9,0.2]"};
    for (int i = 0; i < 5; ++i) s.Value("anchor-point-" + std::to_string(i), anchors[i]);
    auto* game = s.Launch<TracingGame>("TracingGame");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Rovanter::PlayThroughTemplate(s.h, Rovanter::Tracing::Solve));
    EXPECT_EQ(game->Errors(), 0);
}

}  // namespace
