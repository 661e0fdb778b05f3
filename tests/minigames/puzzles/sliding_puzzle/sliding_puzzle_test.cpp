/*
 * Checks the picture puzzle whose tiles are exchanged by dragging: how the picture is cut, how the
 * tiles are dealt, what a drag does and how faulty grids are handled. SetUp loads the scene, then
 * Deal writes a grid and a picture into the record and launches it, which cuts the sprites and
 * fills the frames. Tests compare the board through the sprite names, read cell by cell, so a name
 * is the tile and its index is the cell. Exchanges need Play first, since drags have no effect
 * while the tutorial is open.
 */
#include "minigames/puzzles/sliding_puzzle/descriptor.h"
#include "minigames/puzzles/sliding_puzzle/sliding_puzzle_game.h"
#include "tests/minigames/puzzles/scene_record_fixture.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::SlidingPuzzle;
using Orvik::MiniGames::SlidingPuzzleFrame;

struct SlidingFixture : testing::Test, PictureGames::SceneRecordFixture {
    SlidingPuzzle* game = nullptr;

    void SetUp() override {
        game = Load<SlidingPuzzle>(Rovanter::Sliding::Descriptor(), "SlidingPuzzle");
        ASSERT_NE(game, nullptr);
    }
    // Replaces both the grid and the picture before launching, so it can be called again on the
    // same game for a new deal. Anything the launch reads, such as preferedSideSize, has to be set
    // before this call.
    void Deal(int width, int height, const std::string& grid) {
        record.gridDefinition = grid;
        record.assets = {Picture("#puzzle", Engine::Color::Rgba8(100, 140, 180), width, height)};
        Launch(*game);
    }
    // Lists the board in cell order. Sprites are named after their place in the picture, so a
    // solved 2 x 2 board reads "0", "1", "2", "3".
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& f : game->PuzzleFrames()) out.push_back(f->LinkedImage->sprite->name);
        return out;
    }
    Engine::Vector2 Centre(size_t cell) const { return *h.ScreenPoint(game->PuzzleFrames()[cell]->GetGameObject()); }
    // The cells of the tiles `a` and `b` (by the part of the picture they show).
    size_t CellShowing(const std::string& part) const {
        const auto shown = Shown();
        return static_cast<size_t>(std::find(shown.begin(), shown.end(), part) - shown.begin());
    }
};

// A picture, a grid and the cut they must give. `firstTile` is measured in the picture's own
// pixels, while `area` and `cell` are the sizes of the board and of one cell on it, so the two
// scales may differ.
struct CutCase {
    int width, height;
    std::string grid;
    SlidingPuzzle::Side side;
    Engine::Rect firstTile;  // texture pixels of tile 0 (top-left)
    Engine::Vector2 area, cell;
};
class Cutting : public SlidingFixture, public testing::WithParamInterface<CutCase> {};

TEST_P(Cutting, ThePictureIsCutFromTheTopLeftAndTheBoardTakesItsSize) {
    const CutCase& c = GetParam();
    game->preferedSideSize = c.side;
    Deal(c.width, c.height, c.grid);
    ASSERT_FALSE(game->sprites.empty());
    // Texture rows count from the bottom, so the top-left tile has the highest y: 100 for a
    // picture 200 high cut into two rows.
    EXPECT_EQ(game->sprites[0]->rect, c.firstTile);
    EXPECT_EQ(game->sprites[0]->name, "0");
    EXPECT_EQ((Engine::Vector2{static_cast<float>(game->width), static_cast<float>(game->height)}), c.area);
    EXPECT_EQ(game->puzzleGrid->cellSize, c.cell);
    h.Frames(1);
    EXPECT_EQ(game->PuzzleFrames()[0]->rectTransform->rect().size(), c.cell);
}

// With HEIGHT the 400 x 800 picture gets a 200 x 400 board, so its proportions are kept and cells
// are 100 x 200 while tiles stay 200 x 400 pixels. The grid is rows first and its fractions are
// dropped: [3.9,2.2] means 3 rows and 2 columns, hence cells of 600 / 2 = 300 by 300 / 3 = 100.
INSTANTIATE_TEST_SUITE_P(Sliding, Cutting,
                         testing::Values(CutCase{300, 200, "[2,2]", SlidingPuzzle::Side::WIDTH, {0, 100, 150, 100}, {300, 200}, {150, 100}},
                                         // remainder pixels: the right column and the top row of the picture are left out
                                         CutCase{301, 203, "[2,2]", SlidingPuzzle::Side::WIDTH, {0, 101, 150, 101}, {301, 203}, {150, 101}},
                                         CutCase{400, 800, "[2,2]", SlidingPuzzle::Side::HEIGHT, {0, 400, 200, 400}, {200, 400}, {100, 200}},
                                         CutCase{600, 300, "[3.9,2.2]", SlidingPuzzle::Side::WIDTH, {0, 200, 300, 100}, {600, 300}, {300, 100}}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST_F(SlidingFixture, ADealNeverStartsSolvedEvenWithTwoTiles) {
    // Two tiles have just two arrangements, one of them solved, so a plain shuffle would start
    // solved about every other time. Forty deals make such a shuffle practically certain to fail
    // here.
    for (int deal = 0; deal < 40; ++deal) {
        Deal(200, 100, "[1,2]");
        ASSERT_EQ(game->PuzzleFrames().size(), 2u);
        EXPECT_FALSE(game->IsSolved()) << "deal " << deal;
        h.log().Clear();
    }
}

TEST_F(SlidingFixture, DraggingOntoATileExchangesThemOntoItselfOrOutsideChangesNothing) {
    Deal(300, 300, "[3,3]");
    Play(*game);
    const auto before = Shown();
    h.Drag(Centre(0), Centre(0));
    EXPECT_EQ(Shown(), before) << "onto itself";
    h.Drag(Centre(4), Engine::Vector2{20, 20});
    EXPECT_EQ(Shown(), before) << "outside the board";
    EXPECT_FALSE(game->frameOverlayCollider->GetGameObject().ActiveSelf()) << "the floating copy is gone";
    // Cells 1 and 7 are the middle of the top and bottom rows and do not touch, so this also shows
    // that an exchange is not limited to neighbours.
    h.Drag(Centre(1), Centre(7));
    // The expected board is the old one with two entries swapped, which proves as well that the
    // other seven tiles stay where they were.
    auto after = before;
    std::swap(after[1], after[7]);
    EXPECT_EQ(Shown(), after);
    EXPECT_EQ(game->PuzzleFrames()[1]->LinkedImage->color, Engine::Color::White()) << "the dragged cell shows again";
}

TEST_F(SlidingFixture, WhileATileIsDraggedItsCellLooksEmptyAndACopyFollowsTheFinger) {
    Deal(300, 300, "[3,3]");
    Play(*game);
    const Engine::Vector2 from = Centre(2);
    h.Press(from);
    // Both moves are measured from the starting point and do not add up, so the copy must end 120
    // to the right of it and 90 below.
    h.MoveTo(from + Engine::Vector2{40, -30});
    h.MoveTo(from + Engine::Vector2{120, -90});
    auto* overlay = game->frameOverlayCollider->GetComponent<Engine::RectTransform>();
    EXPECT_TRUE(overlay->GetGameObject().ActiveSelf());
    // The cell is hidden by its colour alone and keeps its sprite; the comparison with the copy's
    // sprite below relies on that.
    EXPECT_EQ(game->PuzzleFrames()[2]->LinkedImage->color, Engine::Color::Clear());
    EXPECT_NEAR(overlay->position().x, from.x + 120, 1);
    EXPECT_NEAR(overlay->position().y, from.y - 90, 1);
    EXPECT_EQ(overlay->GetComponent<Engine::Image>()->sprite, game->PuzzleFrames()[2]->LinkedImage->sprite);
    h.Release();
}

TEST_F(SlidingFixture, DragsBeforePlayingMoveNothingAndTheLastExchangeWins) {
    Deal(300, 300, "[2,2]");
    const auto before = Shown();
    h.Drag(Centre(0), Centre(3));
    EXPECT_EQ(Shown(), before) << "the tutorial is still open";
    Play(*game);
    EXPECT_TRUE(Rovanter::Sliding::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

// A grid as the record gives it, the message that must follow the key in the log, and the size the
// puzzle ends up with.
struct GridCase {
    std::optional<std::string> grid;
    std::string logged;
    int rows, columns;
};
class BadGrids : public SlidingFixture, public testing::WithParamInterface<GridCase> {};

TEST_P(BadGrids, AGridWithoutAPuzzleFallsBackAndAnAbsurdOneIsCapped) {
    // Written straight into the record instead of through Deal, because Deal takes a string and
    // cannot express a missing grid.
    record.gridDefinition = GetParam().grid;
    record.assets = {Picture("#puzzle", Engine::Color::Rgba8(100, 140, 180), 320, 320)};
    Launch(*game);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateSlidingPuzzle] scene \"scene-test\", key \"gridDefinition\": " + GetParam().logged))
        << testing::PrintToString(h.log().Texts(Engine::LogLevel::Warning));
    EXPECT_EQ(game->rows, GetParam().rows);
    EXPECT_EQ(game->columns, GetParam().columns);
    EXPECT_EQ(game->PuzzleFrames().size(), static_cast<size_t>(GetParam().rows * GetParam().columns));
}

// A missing grid is reported like an empty text. A grid of [1,1] can be read, but its single tile
// is already in place, so it falls back to 3 x 3 like the unreadable ones. Too large a grid is
// capped instead: [100,10000] would be a million cells and becomes 8 x 8 = 64.
INSTANTIATE_TEST_SUITE_P(Sliding, BadGrids,
                         testing::Values(GridCase{std::nullopt, "\"\" is not [rows,columns]", 3, 3}, GridCase{"[1,1]", "\"[1,1]\" gives no puzzle to solve", 3, 3},
                                         GridCase{"[0,4]", "\"[0,4]\" gives no cell", 3, 3}, GridCase{"[-2,3]", "\"[-2,3]\" gives no cell", 3, 3},
                                         GridCase{"[three,3]", "\"[three,3]\" is not [rows,columns]", 3, 3},
                                         GridCase{"[100,10000]", "\"[100,10000]\" is more cells than a phone shows; the puzzle is 8 x 8", 8, 8}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST_F(SlidingFixture, AnUnreadablePictureKeepsTheScenesOwn) {
    record.gridDefinition = "[2,2]";
    record.assets = {Picture("#puzzle", Engine::Color::White(), 8, 8, true)};
    Launch(*game);
    EXPECT_TRUE(h.log().ContainsSubstring("asset \"#puzzle\": the picture cannot be read"));
    // The grid of the record still applies, so 2 x 2 frames are dealt although the file gave no
    // picture.
    EXPECT_EQ(game->PuzzleFrames().size(), 4u);
}

}  // namespace
