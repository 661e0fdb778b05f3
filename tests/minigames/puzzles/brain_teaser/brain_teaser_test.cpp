/*
 * Plays the sliding-block puzzle by simulated touches and checks its boards, its refusals and its
 * planner. A test loads a scene from a text grid, may add a scene record that replaces the board,
 * and then launches it, which configures the game and starts play if the board can be played.
 * Blocks are dragged in board units and checked both by their position and by the cell the game's
 * layout reports. The last tests need no scene: they give grids straight to the parser and the
 * planner.
 */
#include <gtest/gtest.h>

#include "../played_scene.h"
#include "minigames/puzzles/brain_teaser/brain_teaser_game.h"
#include "minigames/puzzles/brain_teaser/descriptor.h"

namespace {
using Engine::Vector2;
using Orvik::MiniGames::Direction;
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MovableItem;
using Orvik::MiniGames::MovePuzzleGame;
using namespace Rovanter::BrainTeaser;
using RovanterTest::PlayedScene;

// The cart on the exit's row with a crate standing in its way, a second crate below it, and a
// long crate on the bottom row.
constexpr std::string_view kYard =
    "########\n"
    "#......#\n"
    "#......#\n"
    "#XX..B.E\n"
    "#....B.#\n"
    "#......#\n"
    "#CC....#\n"
    "########\n";

// Only the build step is replaced, so the rest of the game is the real one. The lambda keeps a
// view of the grid and not its text, so the characters must outlive the descriptor, as string
// literals do.
Rovanter::GameDescriptor WithGrid(std::string_view grid) {
    Rovanter::GameDescriptor d = Descriptor();
    d.build = [grid](Engine::Scene& scene, const Rovanter::GameSceneOptions& options) { BuildSceneWith(scene, options, grid); };
    return d;
}

// The order is Load(), then changes to the scene record, then Launch(). Each Load() makes a new
// played scene, so record changes made earlier are lost and the game pointer is valid again only
// after the next Launch().
struct BrainFixture : testing::Test {
    std::unique_ptr<PlayedScene> s;
    MovePuzzleGame* game = nullptr;

    void Load(std::string_view grid = kYard) {
        s.reset();  // the old scene's log capture goes before the new one starts
        s = std::make_unique<PlayedScene>(WithGrid(grid));
    }
    void Launch() {
        game = s->Launch<MovePuzzleGame>("BrainTeaser");
        ASSERT_NE(game, nullptr);
        // A board that can't be played is left as it is, so that tests of refusals can launch it
        // and inspect the result without failing here.
        if (!game->Unplayable()) {
            ASSERT_TRUE(s->Play());
            ASSERT_EQ(game->State(), GameState::PLAY);
        }
    }
    // An unknown key fails the test but still returns the first block, since a reference has to
    // refer to something. That needs at least one block on the board.
    MovableItem& Item(std::string_view key) {
        for (auto& m : game->movableItems)
            if (m && m->GetGameObject().name == key) return *m;
        ADD_FAILURE() << "no block " << key;
        return *game->movableItems.front();
    }
    Vector2 Centre(std::string_view key) { return Item(key).rectTransform()->anchoredPosition; }
    // Column and row of the block's top-left cell.
    std::pair<int, int> Cell(std::string_view key) {
        // Reads the game's own layout, not the position on screen, so a test can compare the two.
        // (-1, -1) means the layout has no such block.
        for (const Block& b : game->CurrentLayout().blocks)
            if (b.key == key) return {b.column, b.row};
        return {-1, -1};
    }
    // A finger on the block that jumps by `by` board units at once and stays there a second:
    // the fastest drag there is.
    void Fling(std::string_view key, Vector2 by) {
        const Engine::RectTransform& board = *game->bricksParent;
        const Vector2 from = board.LocalToWorld(Centre(key));
        s->h.Press(from);
        s->h.MoveTo(board.LocalToWorld(Centre(key) + by));
        s->h.Seconds(1);
        s->h.Release();
        // Time for the released block to settle on its cells before a test reads its position.
        s->h.Seconds(0.3f);
    }
};

TEST_F(BrainFixture, BlocksAreBuiltFromTheGridOnTheirCellsAndSlideAlongTheirLength) {
    Load();
    Launch();
    ASSERT_EQ(game->movableItems.size(), 3u);
    // The board inside the frame is 6 cells of 200, so 1200 units wide with its centre at zero.
    // The cart covers columns 0 and 1 of row 2: its centre is at x = -600 + 200 = -400 and y = 600
    // - 500 = 100.
    EXPECT_EQ(game->cellSize.x, 200);
    const MovableItem& cart = Item("#item-target-anchor");
    EXPECT_EQ(cart.moveDirection, Direction::HORIZONTAL);
    EXPECT_EQ(cart.GetGameObject().tag, kTargetTag);
    EXPECT_EQ(cart.rectTransform()->sizeDelta, (Vector2{400, 200}));
    EXPECT_NEAR((Centre("#item-target-anchor") - Vector2{-400, 100}).Length(), 0, 0.05f);
    EXPECT_EQ(Item("#item-0-anchor").moveDirection, Direction::VERTICAL) << "B, taller than wide";
    // The crate stands in column 4 over rows 2 and 3, so x = -600 + 900 = 300 and y = 600 - 600 =
    // 0.
    EXPECT_NEAR((Centre("#item-0-anchor") - Vector2{300, 0}).Length(), 0, 0.05f);
    EXPECT_EQ(Item("#item-1-anchor").moveDirection, Direction::HORIZONTAL) << "C";
    EXPECT_EQ(Item("#item-0-anchor").rigidbody2d->Type(), Engine::BodyType::Kinematic);
}

// However fast the finger goes, a block stops at the first thing in its way and settles on
// whole cells there.
TEST_F(BrainFixture, AFlungBlockStopsAgainstABlockOrTheFrameAndSettlesOnItsCells) {
    // Cells count from 0 at the top left, and a block is named by its top-left cell. The cart is
    // two cells wide and the crate stands in column 4, so the cart stops at column 2. The drags of
    // 3000 units are longer than the 1200-unit board, so something has to stop each block that can
    // move that way.
    struct Case {
        const char* what;
        const char* block;
        Vector2 by;
        std::pair<int, int> cell;
    };
    const Case cases[] = {
        {"the cart against the crate in its way", "#item-target-anchor", {3000, 0}, {2, 2}},
        {"the long crate against the right of the frame", "#item-1-anchor", {3000, 0}, {4, 5}},
        {"the long crate against the left of the frame", "#item-1-anchor", {-3000, 0}, {0, 5}},
        {"the standing crate against the top of the frame", "#item-0-anchor", {0, 3000}, {4, 0}},
        {"the standing crate, pushed across, stays in its column", "#item-0-anchor", {-3000, 0}, {4, 2}},
        {"the cart, pushed up, stays in its row", "#item-target-anchor", {0, 3000}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so no case starts from the blocks the last one moved.
        Load();
        Launch();
        Fling(c.block, c.by);
        EXPECT_EQ(Cell(c.block), c.cell);
        const Vector2 at = Centre(c.block);
        const MovableItem& item = Item(c.block);
        // From the centre to the top-left corner, measured from the board's own corner: 600 is
        // half the board and 100 half a cell. A cart at column 2 has its centre at 0, so left is 0
        // + 600 - 200 = 400, exactly two cells.
        const float left = at.x + 600 - static_cast<float>(item.cellsWide) * 100, top = 600 - at.y - static_cast<float>(item.cellsHigh) * 100;
        EXPECT_NEAR(left, std::round(left / 200) * 200, 0.05f) << "on whole cells";
        EXPECT_NEAR(top, std::round(top / 200) * 200, 0.05f) << "on whole cells";
        EXPECT_EQ(item.rigidbody2d->Type(), Engine::BodyType::Kinematic) << "immovable once released";
        EXPECT_EQ(game->State(), GameState::PLAY);
    }
}

TEST_F(BrainFixture, AReleasedBlockIsNotPushedByTheNextOne) {
    Load();
    Launch();
    Fling("#item-target-anchor", {3000, 0});
    // After the first fling the cart already touches the crate. The second drag pushes straight
    // against it, and neither may move.
    const Vector2 crate = Centre("#item-0-anchor");
    Fling("#item-target-anchor", {3000, 0});
    EXPECT_NEAR(Centre("#item-0-anchor").y, crate.y, 0.05f);
    EXPECT_EQ(Cell("#item-target-anchor"), (std::pair{2, 2}));
}

TEST_F(BrainFixture, TheCartOutThroughTheDoorWinsAndNothingElseDoes) {
    Load();
    Launch();
    Fling("#item-1-anchor", {3000, 0});
    EXPECT_EQ(game->State(), GameState::PLAY) << "a crate against the frame does not win";
    // The crate has to go all the way up: at row 0 it covers rows 0 and 1, which clears row 2, the
    // cart's way to the door.
    Fling("#item-0-anchor", {0, 3000});
    ASSERT_EQ(Cell("#item-0-anchor"), (std::pair{4, 0}));
    Fling("#item-target-anchor", {3000, 0});
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_TRUE(s->WinPopupShown());
}

TEST_F(BrainFixture, ResetPutsEveryBlockBackWhereTheBoardPlacedIt) {
    Load();
    Launch();
    const Vector2 cart = Centre("#item-target-anchor"), crate = Centre("#item-0-anchor");
    Fling("#item-0-anchor", {0, 3000});
    // Two cells to the right. The check that follows makes sure the cart really moved, or the
    // reset would have nothing to prove.
    Fling("#item-target-anchor", {400, 0});
    ASSERT_NE(Centre("#item-target-anchor"), cart);
    game->ResetGame();
    s->h.Seconds(0.2f);
    EXPECT_NEAR((Centre("#item-target-anchor") - cart).Length(), 0, 0.05f);
    EXPECT_NEAR((Centre("#item-0-anchor") - crate).Length(), 0, 0.05f);
    EXPECT_EQ(game->State(), GameState::PREGAME);
}

TEST_F(BrainFixture, OnlyOneBlockMovesAtATime) {
    Load();
    Launch();
    const Engine::RectTransform& board = *game->bricksParent;
    const Vector2 crate = Centre("#item-1-anchor");
    // The numbers after the positions are finger ids. Finger 0 holds the first crate without
    // moving while finger 1 tries to drag the second, which must stay exactly where it was.
    s->h.Press(board.LocalToWorld(Centre("#item-0-anchor")), 0);
    s->h.Press(board.LocalToWorld(crate), 1);
    s->h.MoveTo(board.LocalToWorld(crate + Vector2{600, 0}), 1);
    s->h.Seconds(0.5f);
    EXPECT_EQ(Centre("#item-1-anchor"), crate) << "a second finger does not take a second block";
    s->h.Release(1);
    s->h.Release(0);
}

// Boards from a scene record: "#item-N-anchor" centres as fractions of the board and sizes in
// cells, on the scene's "[columns,rows]".
struct RecordFixture : BrainFixture {
    // Call it between Load() and Launch(). The block needs two entries: a picture under the key
    // without its seven-letter "-anchor" ending, and the anchor itself, which points to that
    // picture and carries the size in cells as its tag. So "#item-0-anchor" gets its picture from
    // "#item-0".
    void Block(std::string key, std::string centre, std::string cells) {
        s->Value(key.substr(0, key.size() - 7), "/files/" + key + ".png", "", "Image");
        Rovanter::Asset a = RovanterTest::ValueAsset(key, centre, key.substr(0, key.size() - 7));
        a.tag = cells;
        s->scene.assets.push_back(a);
    }
};

TEST_F(RecordFixture, TheRecordsBlocksReplaceTheBoardsOnTheGridItGives) {
    Load();
    s->scene.gridDefinition = "[6,6]";
    // Fractions run from the left and from the bottom. On 1200 units 0.1666667 is 200, so x =
    // -400, and 0.5833333 is 700, so y = 100. The second block's 0.0833333 is 100 above the bottom
    // edge, which is the last row, 5.
    Block("#item-target-anchor", "[0.1666667,0.5833333]", "[2,1]");
    Block("#item-0-anchor", "[0.5833333,0.0833333]", "[1,1]");
    Launch();
    // Two blocks and not five: those of the record take the place of the three on the text grid.
    ASSERT_EQ(game->movableItems.size(), 2u);
    EXPECT_EQ(Item("#item-target-anchor").rectTransform()->sizeDelta, (Vector2{400, 200}));
    EXPECT_NEAR((Centre("#item-target-anchor") - Vector2{-400, 100}).Length(), 0, 0.05f);
    EXPECT_EQ(Item("#item-0-anchor").moveDirection, Direction::VERTICAL) << "a square slides up and down";
    EXPECT_EQ(Cell("#item-0-anchor"), (std::pair{3, 5}));
}

TEST_F(RecordFixture, ASevenBySevenGridHasCellsOf171AndItsDoorOnOneOfItsRows) {
    Load();
    s->scene.gridDefinition = "[7,7]";
    // 1200 / 7 is 171.4, and cells keep the whole number 171. The centre lies 0.1425 * 1200 = 171
    // from the left, one cell in, and 1200 - 772.5 = 427.5 from the top, which is 2.5 cells:
    // column 0, row 2.
    Block("#item-target-anchor", "[0.1425,0.64375]", "[2,1]");
    Launch();
    EXPECT_EQ(game->cellSize, (Vector2{171, 171}));
    EXPECT_EQ(Item("#item-target-anchor").rectTransform()->sizeDelta, (Vector2{342, 171}));
    EXPECT_EQ(Cell("#item-target-anchor"), (std::pair{0, 2}));
    const Layout board = game->CurrentLayout();
    ASSERT_TRUE(board.exit);
    EXPECT_EQ(board.exit->index, 2) << "the door keeps its row";
    Fling("#item-target-anchor", {3000, 0});
    EXPECT_EQ(game->State(), GameState::WIN) << "the cart fits through the door of the new grid";
}

TEST_F(RecordFixture, BoardsThatCannotBePlayedAreRefusedAndTakeNoTouch) {
    struct Case {
        const char* what;
        std::vector<std::array<const char*, 3>> blocks;
        const char* logged;
    };
    // Messages count columns and rows from 1, so the overlap on cell (1, 2) reads "column 2, row
    // 3". In the second case 1.2 lies beyond the board's full width of 1. In the third the crate
    // is six cells high and fills its column, so it can't slide out of the cart's way.
    const Case cases[] = {
        {"two blocks on one cell",
         {{"#item-target-anchor", "[0.1666667,0.5833333]", "[2,1]"}, {"#item-0-anchor", "[0.25,0.5833333]", "[1,2]"}},
         "overlap at column 2, row 3"},
        {"a block off the board", {{"#item-target-anchor", "[0.1666667,0.5833333]", "[2,1]"}, {"#item-0-anchor", "[1.2,0.5]", "[1,2]"}},
         "lies off the board"},
        {"a cart that can never reach the door",
         {{"#item-target-anchor", "[0.1666667,0.5833333]", "[2,1]"}, {"#item-0-anchor", "[0.75,0.5]", "[1,6]"}},
         "no sequence of moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        s->scene.gridDefinition = "[6,6]";
        for (const auto& b : c.blocks) Block(b[0], b[1], b[2]);
        Launch();
        // The refusal has to show in the game's state as well as in the log, with both the reason
        // and the scene's name.
        EXPECT_TRUE(game->IsRefused());
        EXPECT_TRUE(s->h.log().ContainsSubstring(c.logged));
        EXPECT_TRUE(s->h.log().ContainsSubstring("the BrainTeaser step refuses scene \"scene-test\": "));
    }
}

TEST_F(BrainFixture, ABoardWithoutAnExitIsRefused) {
    Load(
        "########\n"
        "#......#\n"
        "#XX....#\n"
        "#......#\n"
        "########\n");
    Launch();
    EXPECT_TRUE(game->IsRefused());
    EXPECT_TRUE(s->h.log().ContainsSubstring("the BrainTeaser step refuses scene \"scene-test\": the board has no exit zone"));
    // Play is asked for here because Launch() skips it on a refused board. The drag is then tried
    // as a player would, and the cart must not move at all.
    s->Play();
    const Vector2 cart = Centre("#item-target-anchor");
    Fling("#item-target-anchor", {600, 0});
    EXPECT_EQ(Centre("#item-target-anchor"), cart) << "a refused board takes no drag";
}

TEST_F(RecordFixture, AGridThatIsNotTwoSidesFrom2To12KeepsSixBySix) {
    // One side too large, one too small, one number missing, and both negative. All fall back to 6
    // x 6, and the log quotes the text as it was given.
    for (const char* grid : {"[100,6]", "[0,6]", "[6]", "[-3,-3]"}) {
        SCOPED_TRACE(grid);
        Load();
        s->scene.gridDefinition = grid;
        Block("#item-target-anchor", "[0.1666667,0.5833333]", "[2,1]");
        Launch();
        EXPECT_EQ(game->columns, 6);
        EXPECT_EQ(game->rows, 6);
        EXPECT_TRUE(s->h.log().ContainsSubstring(std::string("the grid \"") + grid + "\" is not two whole numbers from 2 to 12"));
    }
}

// Each bad entry costs only itself: the grid falls back to 6 x 6, the two bad blocks are dropped,
// and the cart that remains still makes a board that can be played.
TEST_F(RecordFixture, BadCentresAndSizesLeaveTheBlockOutWithAWarning) {
    Load();
    s->scene.gridDefinition = "six by six";
    Block("#item-target-anchor", "[0.1666667,0.5833333]", "[2,1]");
    Block("#item-0-anchor", "[left,top]", "[1,2]");
    Block("#item-1-anchor", "[0.5,0.5]", "[0,2]");
    Launch();
    EXPECT_EQ(game->movableItems.size(), 1u);
    EXPECT_EQ(game->columns, 6) << "a grid that is not two numbers keeps 6 x 6";
    for (const char* line : {"[MovePuzzleGame] scene \"scene-test\", the grid \"six by six\"", "scene \"scene-test\", block \"#item-0-anchor\": the centre \"[left,top]\"",
                             "block \"#item-1-anchor\": the size \"[0,2]\""})
        EXPECT_TRUE(s->h.log().ContainsSubstring(line)) << line;
    EXPECT_FALSE(game->Unplayable());
}

TEST_F(BrainFixture, TheSolverPlansItsWayOutOfTheCellarByTouches) {
    Load(kCellar);
    Launch();
    // The solver gets only the harness, so it has to read the board from the running scene and win
    // by touches.
    EXPECT_TRUE(Solve(s->h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(BrainFixture, TheWrongKindOfGameIsWarned) {
    Load();
    EXPECT_TRUE(s->WrongKindWarned("BrainTeaser", "MovePuzzleGame"));
}

TEST(BrainTeaserLayouts, GridsThatCannotBeABoardAreRefused) {
    struct Case {
        const char* grid;
        const char* why;
    };
    // The reasons are compared word for word, so a change to a parser message must be made here
    // too. Lines count from 1: in the first grid the third has four characters against five.
    const Case cases[] = {
        {"#####\n#XX.E\n####\n", "line 3 is not as wide as the first"},
        {"#####\n#X.XE\n#####\n", "the cells of 'X' are not one rectangle"},
        {"#####\n#XX.E\n#...E\n#####\n", "two exits"},
        {"####E\n#XX.#\n#####\n", "the exit is in a corner of the frame"},
        {"#####\n#X?.E\n#####\n", "'?' on the board"},
        {"#####\n#XX.E\n##.##\n", "'.' in the frame"},
        {"###\n###\n", "fewer than three lines: no board inside the frame"},
    };
    for (const Case& c : cases) {
        std::string why;
        // A refused grid gives an empty result and the reason through the second argument.
        EXPECT_FALSE(ParseLayout(c.grid, &why)) << c.grid;
        EXPECT_EQ(why, c.why) << c.grid;
    }
}

TEST(BrainTeaserLayouts, ThePlannerFindsTheFewestMovesOut) {
    const auto cellar = ParseLayout(kCellar);
    ASSERT_TRUE(cellar);
    ASSERT_TRUE(cellar->exit);
    EXPECT_EQ(cellar->exit->side, Side::Right);
    EXPECT_EQ(cellar->exit->index, 2);
    const Plan plan = PlanMoves(*cellar);
    ASSERT_TRUE(plan.found);
    // The way out counts as a move of its own, so twelve slides and one exit make 13.
    EXPECT_EQ(plan.moves.size(), 13u) << "twelve slides, then the cart leaves";
    EXPECT_TRUE(plan.moves.back().leaves);
    // The block number in a move is an index into the layout's blocks, and the one that leaves
    // must be the target.
    EXPECT_TRUE(cellar->blocks.at(static_cast<size_t>(plan.moves.back().block)).target);

    const auto yard = ParseLayout(kYard);
    ASSERT_TRUE(yard);
    const Plan short_ = PlanMoves(*yard);
    ASSERT_EQ(short_.moves.size(), 2u) << "the crate up (or down), then the cart out";
    EXPECT_FALSE(short_.moves[0].leaves);

    // A wall of crates across the board: no way out, and the search ends.
    const auto shut = ParseLayout("######\n#XX.AE\n#...A#\n#...A#\n######\n");
    ASSERT_TRUE(shut);
    const Plan none = PlanMoves(*shut);
    EXPECT_FALSE(none.found);
    // Not found and not exhausted means the search tried everything it could reach, so the board
    // has no solution. Exhausted means it stopped at its limit, as with the limit of 10 below, and
    // says nothing about whether a way out exists.
    EXPECT_FALSE(none.exhausted);
    const Plan capped = PlanMoves(*cellar, 10);
    EXPECT_FALSE(capped.found);
    EXPECT_TRUE(capped.exhausted);
}

}  // namespace
