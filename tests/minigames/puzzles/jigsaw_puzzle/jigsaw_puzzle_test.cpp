/*
 * Drags jigsaw pieces onto the cells of a board and checks what each drop does. Open loads the
 * game, writes a picture and a grid into the record and launches it; a test that changes the
 * record later must launch again. PieceFor and SlotCentre give the piece and the screen point that
 * DropOn joins into a drag. The tests cover the deal, right and wrong drops, overlapping cells,
 * dragging before play, unusable grids and the solver.
 */
#include "minigames/puzzles/jigsaw_puzzle/descriptor.h"
#include "minigames/puzzles/jigsaw_puzzle/jigsaw_puzzle_game.h"
#include "tests/minigames/puzzles/scene_record_fixture.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::JigsawPuzzle;
using Orvik::MiniGames::JigsawPuzzlePiece;

struct JigsawFixture : PictureGames::SceneRecordFixture {
    JigsawPuzzle* game = nullptr;

    // Unlike a plain load, this also launches, so pieces and slots exist on return; play itself
    // has not begun.
    void Open(const std::string& type, const std::string& grid = "[2,2]") {
        game = Load<JigsawPuzzle>(Rovanter::Jigsaw::Descriptor(), type);
        ASSERT_NE(game, nullptr);
        record.gridDefinition = grid;
        record.assets = {Picture("#puzzle", Engine::Color::Rgba8(100, 140, 180), 400, 400)};
        Launch(*game);
    }
    // Pieces lie in random order, so their index says nothing about their cell and the search goes
    // by pieceId. The result is null when no piece belongs to the cell, for instance beyond the
    // grid.
    JigsawPuzzlePiece* PieceFor(int cell) const {
        for (const auto& p : game->pieces)
            if (p && p->pieceId == cell) return p.Get();
        return nullptr;
    }
    // The slot must have a screen point, since the optional is read without a check.
    Engine::Vector2 SlotCentre(size_t cell) const { return *h.ScreenPoint(game->Slots()[cell]->GetGameObject()); }
    // Loose pieces overlap: the one to drag is brought on top first, as a player picks it out.
    void DropOn(JigsawPuzzlePiece* piece, Engine::Vector2 at) {
        piece->GetGameObject().SetAsLastSibling();
        h.Drag(*h.ScreenPoint(piece->GetGameObject()), at, 8);
        // Waits out the flight of a refused piece, with 0.05 to spare, so that positions read
        // afterwards are those of a piece at rest.
        h.Seconds(JigsawPuzzlePiece::kFlySeconds + 0.05f);
    }
};

class JigsawTest : public testing::Test, public JigsawFixture {};

TEST_F(JigsawTest, FourCellsShowTheirOwnPartAndTheLoosePiecesAreARandomArrangementInsideTheTray) {
    Open("JigsawPuzzle");
    ASSERT_EQ(game->Slots().size(), 4u);
    ASSERT_EQ(game->pieces.size(), 4u);
    std::vector<int> ids;
    const Engine::Rect tray = game->piecesContainer->WorldRect();
    for (size_t i = 0; i < 4; ++i) {
        // Slots stand in cell order, so slot i shows sprite i. Pieces are shuffled, and their
        // sprite has to be looked up by pieceId instead.
        EXPECT_EQ(game->Slots()[i]->pieceId, static_cast<int>(i));
        EXPECT_EQ(game->Slots()[i]->puzzlePart->sprite, game->sprites[i]);
        EXPECT_FALSE(game->Slots()[i]->HasItsPiece());
        const auto& piece = game->pieces[i];
        ids.push_back(piece->pieceId);
        EXPECT_EQ(piece->image->sprite, game->sprites[static_cast<size_t>(piece->pieceId)]);
        const Engine::Rect r = piece->rectTransform->WorldRect();
        // Both corners are drawn in by half a unit so that rounding at the tray's edge does not
        // fail a piece that lies flush with it.
        EXPECT_TRUE(tray.Contains({r.xMin() + 0.5f, r.yMin() + 0.5f}) && tray.Contains({r.xMax() - 0.5f, r.yMax() - 0.5f}))
            << "a loose piece lies wholly in the tray";
    }
    // Sorting takes the random order out of the comparison and still proves that each of the four
    // cells got exactly one piece.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
}

struct Orientation : JigsawFixture, testing::TestWithParam<std::string> {};

TEST_P(Orientation, ARightCellKeepsThePieceAWrongOneCountsAnErrorAndSendsItBackAndTheFourthPlacementWins) {
    Open(GetParam());
    record.authorizedAttempt = 3;
    // Open has already launched once with the old record; this second launch makes the three
    // attempts count. They leave room for the one deliberate error below.
    Launch(*game);
    Play(*game);
    JigsawPuzzlePiece* first = PieceFor(0);
    ASSERT_NE(first, nullptr);
    // Taken before the first drag, as this is the place a refused piece has to return to.
    const Engine::Vector3 lay = first->initialPosition;
    DropOn(first, SlotCentre(1));
    EXPECT_EQ(game->Errors(), 1);
    EXPECT_NEAR(first->rectTransform->anchoredPosition.x, lay.x, 0.01f) << "back where it lay";
    EXPECT_NEAR(first->rectTransform->anchoredPosition.y, lay.y, 0.01f);
    DropOn(first, Engine::Vector2{5, 5});
    EXPECT_EQ(game->Errors(), 1) << "outside the board costs nothing";
    DropOn(first, SlotCentre(0));
    EXPECT_TRUE(game->Slots()[0]->HasItsPiece());
    EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << "the placed piece is hidden; the cell shows it";
    EXPECT_EQ(game->piecesInPlace, 1);
    // One piece is already in place, so these three bring the count to four, and the last one
    // wins.
    for (int cell = 1; cell < 4; ++cell) DropOn(PieceFor(cell), SlotCentre(static_cast<size_t>(cell)));
    EXPECT_EQ(game->State(), GameState::WIN);
}

INSTANTIATE_TEST_SUITE_P(Jigsaw, Orientation, testing::Values("JigsawPuzzle", "JigsawPuzzle_Landscape"));

TEST_F(JigsawTest, OverOverlappingCellsAFilledOneIsPassedOverAndTheEmptyOneDecides) {
    Open("JigsawPuzzle");
    Play(*game);
    DropOn(PieceFor(0), SlotCentre(0));
    ASSERT_TRUE(game->Slots()[0]->HasItsPiece());
    // Cell 0 reaches over cell 1 (it comes first in cell order).
    const Engine::Vector2 reach = SlotCentre(1) - SlotCentre(0);
    // Shifting the collider by the distance between the two centres lays cell 0 over cell 1 while
    // its picture stays where it was.
    game->Slots()[0]->Collider->offset = reach;
    h.Seconds(0.1f);
    // Makes sure that the cells really overlap; otherwise the drop would succeed without the
    // filled cell ever being in the way.
    ASSERT_TRUE(game->Slots()[0]->Collider->BoundsContain(game->Slots()[0]->Collider->ScreenToPhysics(SlotCentre(1))));
    DropOn(PieceFor(1), SlotCentre(1));
    EXPECT_TRUE(game->Slots()[1]->HasItsPiece());
    EXPECT_EQ(game->Errors(), 0);
    // Over an empty cell and the right one, the first empty one decides: here the wrong one.
    game->Slots()[0]->Collider->offset = {0, 0};
    // Cell 2 now covers cell 3 and comes before it in cell order. Both are empty, so cell 2 judges
    // piece 3 and refuses it, although the right cell lies under the same point.
    game->Slots()[2]->Collider->offset = SlotCentre(3) - SlotCentre(2);
    h.Seconds(0.1f);
    DropOn(PieceFor(3), SlotCentre(3));
    EXPECT_FALSE(game->Slots()[3]->HasItsPiece());
    EXPECT_FALSE(game->Slots()[2]->HasItsPiece());
}

TEST_F(JigsawTest, DraggingBeforePlayingMovesNothing) {
    Open("JigsawPuzzle");
    JigsawPuzzlePiece* piece = PieceFor(2);
    const Engine::Vector2 before = piece->rectTransform->anchoredPosition;
    // The piece is taken to its own cell, so a refusal can only come from play not having started.
    h.Drag(*h.ScreenPoint(piece->GetGameObject()), SlotCentre(2), 8);
    h.Seconds(0.4f);
    EXPECT_EQ(piece->rectTransform->anchoredPosition, before);
    EXPECT_FALSE(game->Slots()[2]->HasItsPiece());
}

struct GridCase {
    std::string grid;
    // The part of the message that follows the key; the test puts the scene and key in front of
    // it.
    std::string logged;
    size_t pieces;
};
struct BadGrids : JigsawFixture, testing::TestWithParam<GridCase> {};

TEST_P(BadGrids, AGridWithoutPiecesKeepsTheDealAndAnAbsurdOneIsCapped) {
    Open("JigsawPuzzle", GetParam().grid);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateJigsawPuzzle] scene \"scene-test\", key \"gridDefinition\": " + GetParam().logged));
    EXPECT_EQ(game->pieces.size(), GetParam().pieces);
}

// A grid that cannot be read or has no cell gives 3 x 3, so 9 pieces. [50,50] would be 2500 cells
// and is cut to 8 x 8, so 64.
INSTANTIATE_TEST_SUITE_P(Jigsaw, BadGrids,
                         testing::Values(GridCase{"", "\"\" is not [rows,columns]; the puzzle is 3 x 3", 9},
                                         GridCase{"[0,2]", "\"[0,2]\" gives no cell", 9}, GridCase{"[x,2]", "\"[x,2]\" is not [rows,columns]", 9},
                                         GridCase{"[50,50]", "\"[50,50]\" is more cells than a phone shows; the puzzle is 8 x 8", 64}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST_F(JigsawTest, AOneByOnePuzzleIsOnePieceToPlaceAndTheSolverPlacesEveryPiece) {
    Open("JigsawPuzzle", "[1,1]");
    ASSERT_EQ(game->pieces.size(), 1u);
    // Three rows by two columns give six pieces. Unequal sides would show up a mix-up of rows and
    // columns that a square grid hides.
    record.gridDefinition = "[3,2]";
    Launch(*game);
    Play(*game);
    EXPECT_TRUE(Rovanter::Jigsaw::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
    // No error means that the solver took each piece straight to its cell instead of trying cells
    // in turn.
    EXPECT_EQ(game->Errors(), 0);
}

}  // namespace
