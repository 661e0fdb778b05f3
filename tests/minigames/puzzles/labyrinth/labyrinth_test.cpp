/*
 * Walks a player through a labyrinth built from a text grid, by drawing paths with a simulated
 * finger. Load builds the scene, passes the tutorial popup and returns once play has begun. Draw
 * turns tile coordinates into touch points through Local and Screen, and At compares the player's
 * place with the same coordinates. The tests cover which tiles join a path, when it is walked, cut
 * or stopped, how switches move gates, and the solver; a last test feeds the layout parser grids
 * it must refuse.
 */
#include <gtest/gtest.h>

#include "minigames/puzzles/labyrinth/labyrinth_game.h"
#include "minigames/puzzles/labyrinth/labyrinth_layouts.h"
#include "tests/support/game_scene.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::LabyrinthDoor;
using Orvik::MiniGames::LabyrinthDoorActivator;

// A corridor with a gate and its switch: S at (1,1), switch a at (5,1), gate A at (3,3), exit (5,3).
constexpr std::string_view kCorridor =
    "#######\n"
    "#S...a#\n"
    "#.###.#\n"
    "#..A.E#\n"
    "#######\n";

struct LabyrinthFixture : testing::Test {
    Engine::Harness h;
    Orvik::MiniGames::Labyrinth* game = nullptr;
    Orvik::MiniGames::LabyrinthPlayer* player = nullptr;
    // The size of kCorridor, on which Local, Screen, At and Draw all depend. Load does not update
    // it for another grid, so these helpers would point at the wrong tiles there.
    int columns = 7, rows = 5;

    void Load(std::string_view grid = kCorridor) {
        // The lambda copies the view and not the characters, so the grid's text must outlive the
        // scene.
        h.world().RegisterScene({"L", "", [grid](Engine::Scene& s) { Rovanter::Labyrinth::BuildSceneWith(s, {"Labyrinth", false}, grid); }});
        ASSERT_TRUE(h.world().LoadSceneNow("L"));
        h.Frames(2);
        game = h.world().FindObjectOfType<Orvik::MiniGames::Labyrinth>();
        ASSERT_NE(game, nullptr);
        player = game->Player.Get();
        const auto refs = *Orvik::MiniGames::FindSceneTemplate(h.world());
        ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.tutorialPopup); }, 3));
        h.Seconds(0.4f);
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    }
    // Converts a tile to its centre, with the origin in the middle of the grid and y pointing up
    // while rows count down. In the 7 by 5 corridor, (1,1) gives x = (1 + 0.5 - 3.5) T = -2T and y
    // = (2.5 - 1 - 0.5) T = T, and (3,2) gives the origin.
    Engine::Vector2 Local(int column, int row) const {
        const float T = game->tileSize;
        return {(static_cast<float>(column) + 0.5f - static_cast<float>(columns) / 2) * T,
                (static_cast<float>(rows) / 2 - static_cast<float>(row) - 0.5f) * T};
    }
    // Goes through the player's parent rect because that is the space in which the player's
    // position is measured.
    Engine::Vector2 Screen(int column, int row) const {
        return player->GetComponent<Engine::RectTransform>()->ParentRect()->LocalToWorld(Local(column, row));
    }
    // Draws through the tiles, one frame each, and lets go.
    void Draw(const std::vector<std::pair<int, int>>& tiles, bool release = true) {
        // The list must not be empty. It begins with the first tile to walk to, not with the one
        // the player stands on.
        h.Press(Screen(tiles[0].first, tiles[0].second));
        for (size_t i = 1; i < tiles.size(); ++i) h.MoveTo(Screen(tiles[i].first, tiles[i].second));
        if (release) h.Release();
    }
    // Allows less than one unit of difference on each axis, as a walk need not end on the exact
    // float.
    bool At(int column, int row) const {
        const auto p = player->Position(), q = Local(column, row);
        return std::abs(p.x - q.x) < 1 && std::abs(p.y - q.y) < 1;
    }
    // Doors holds the switches; the gate hangs on the switch as a linked door. The corridor has
    // one of each, so the first is the one meant.
    LabyrinthDoor& Gate() { return *game->Doors.front()->LinkedDoors.front(); }
};

TEST_F(LabyrinthFixture, ADrawnPathIsWalkedTileByTileOnceReleased) {
    Load();
    Draw({{2, 1}, {3, 1}, {4, 1}}, false);
    h.Seconds(0.5f);
    EXPECT_TRUE(At(1, 1)) << "nothing is walked while the finger draws";
    EXPECT_EQ(player->MoveController->Path.size(), 3u);
    h.Release();
    // Time for about one and a half tiles, so the player is caught on the way. The three tiles'
    // time that follows is more than the rest of the path needs.
    h.Seconds(1.0f / player->Speed * 1.5f);
    EXPECT_FLOAT_EQ(player->GetComponent<Engine::RectTransform>()->localRotationZ, 270) << "facing right";
    EXPECT_FALSE(At(1, 1));
    h.Seconds(3.0f / player->Speed);
    EXPECT_TRUE(At(4, 1));
    EXPECT_TRUE(player->MoveController->Path.empty());
    EXPECT_FALSE(player->Walk);
}

TEST_F(LabyrinthFixture, OnlyTilesInTheRowOrColumnOfTheLastOneJoinThePath) {
    Load();
    // (2,2) is a hedge and (2,1) then (3,2) is a diagonal: neither joins.
    Draw({{2, 1}, {3, 2}, {1, 2}, {3, 1}}, false);
    // (2,1) joins, then (3,2) and (1,2) are refused, and (3,1) joins because it shares a row with
    // (2,1). As (1,2) is open floor, only its diagonal position keeps it out. A refused tile does
    // not end the drawing.
    ASSERT_EQ(player->MoveController->Path.size(), 2u);
    h.Release();
    EXPECT_TRUE(At(1, 1));
    h.Seconds(3);
    EXPECT_TRUE(At(3, 1));
}

TEST_F(LabyrinthFixture, APathThroughAClosedGateStopsOnTheTileBeforeIt) {
    Load();
    // The path runs down the left side and through the closed gate at (3,3) to the exit. The walk
    // ends at (2,3), the last tile before the gate.
    Draw({{1, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
    h.Seconds(4);
    EXPECT_TRUE(At(2, 3)) << "stopped in front of the gate";
    EXPECT_TRUE(player->MoveController->Path.empty()) << "the rest of the path goes";
    EXPECT_EQ(game->State(), GameState::PLAY);
}

TEST_F(LabyrinthFixture, TouchingBesideTheWalkedPathCutsItThere) {
    Load();
    Draw({{2, 1}, {3, 1}, {4, 1}, {5, 1}});
    h.Seconds(0.1f);
    // While walking, a touch beside the second tile bends the path down... into a hedge: (2,2)
    // is no floor, so it is ignored; (1,2) neighbours nothing kept in the path either.
    h.Tap(Screen(1, 2));
    // Four tiles were drawn and three remain, since the first has already left the path by now.
    EXPECT_EQ(player->MoveController->Path.size(), 3u) << "a touch away from the path changes nothing";
    // Of the remaining (3,1), (4,1) and (5,1), the touch keeps the first and drops the two behind
    // it.
    h.Tap(Screen(3, 1));
    h.Frames(1);
    ASSERT_FALSE(player->MoveController->Path.empty());
    h.Seconds(3);
    EXPECT_TRUE(At(3, 1)) << "the path was cut after the touched tile";
}

TEST_F(LabyrinthFixture, AReversibleSwitchSteppedOnTwiceOpensThenClosesItsGate) {
    Load();
    LabyrinthDoorActivator& plate = *game->Doors.front();
    EXPECT_FALSE(Gate().OpenDoor);
    Draw({{2, 1}, {3, 1}, {4, 1}, {5, 1}});
    h.Seconds(2);
    ASSERT_TRUE(At(5, 1));
    EXPECT_TRUE(plate.IsOn());
    EXPECT_TRUE(Gate().OpenDoor);
    EXPECT_FALSE(Gate().OffElement->ActiveSelf()) << "the bars are gone once the swing ends";
    // The switch acts when it is stepped on, so the player has to leave the tile and come back to
    // work it a second time.
    Draw({{4, 1}});
    h.Seconds(1);
    Draw({{5, 1}});
    h.Seconds(1);
    EXPECT_FALSE(plate.IsOn());
    EXPECT_FALSE(Gate().OpenDoor) << "stepped on again, the gate closes";
    EXPECT_TRUE(Gate().OffElement->ActiveSelf());
}

TEST_F(LabyrinthFixture, AOneWaySwitchTurnsOffTheSecondTimeAndLeavesItsGateOpen) {
    Load();
    LabyrinthDoorActivator& plate = *game->Doors.front();
    // Set after loading, so the same corridor serves for both kinds of switch.
    plate.CanBeReverse = false;
    Draw({{2, 1}, {3, 1}, {4, 1}, {5, 1}});
    h.Seconds(2);
    Draw({{4, 1}});
    h.Seconds(1);
    Draw({{5, 1}});
    h.Seconds(1);
    // Switch and gate part ways here: the switch shows off while the gate stays open, so neither
    // state can be derived from the other.
    EXPECT_FALSE(plate.IsOn());
    EXPECT_TRUE(Gate().OpenDoor);
}

TEST_F(LabyrinthFixture, TheExitBehindTheGateIsReachedOnceItsSwitchIsPressed) {
    Load();
    Draw({{2, 1}, {3, 1}, {4, 1}, {5, 1}});
    h.Seconds(2);
    Draw({{5, 2}, {5, 3}});
    h.Seconds(1);
    EXPECT_EQ(game->State(), GameState::WIN) << "the exit is reached";
}

TEST_F(LabyrinthFixture, TheSolverSearchesTheTilesAndWins) {
    Load(Rovanter::Labyrinth::kBoxwoodGarden);
    EXPECT_TRUE(Rovanter::Labyrinth::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST(LabyrinthLayouts, GridsThatCannotBeALabyrinthAreRefused) {
    struct Case {
        std::string_view grid;
        const char* why;
    };
    // A null reason marks the grid that must parse. Rows are counted from 0 in the messages, so
    // "row 1" is the second line, three wide against four. A lower-case switch needs the gate of
    // the same letter in upper case, which 'b' lacks.
    for (const Case& c : {Case{"#S.#\n#..E\n", nullptr}, Case{"#..#\n#..E\n", "no start"}, Case{"#S.#\n#...\n", "no exit"},
                          Case{"#S.#\n#.E\n", "row 1 is not as wide as the first"}, Case{"#S?E\n", "unknown character '?'"},
                          Case{"#SbE\n", "switch 'b' has no gate"}, Case{"SE\nSE\n", "two starts"}}) {
        std::string why;
        const auto layout = Rovanter::Labyrinth::ParseLayout(c.grid, &why);
        EXPECT_EQ(layout.has_value(), c.why == nullptr) << c.grid;
        // The reason is compared only for refused grids; for an accepted one its content is left
        // open.
        if (c.why) {
            EXPECT_EQ(why, c.why);
        }
    }
    EXPECT_TRUE(Rovanter::Labyrinth::ParseLayout(Rovanter::Labyrinth::kBoxwoodGarden).has_value());
}

}  // namespace
