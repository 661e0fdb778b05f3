/*
 * Carries pieces to zones with simulated drags and checks where they end up, what a wrong drop
 * costs and when the game is won. Two ways of playing are covered: in one, a piece belongs to its
 * own zone and a piece without a zone is a decoy; in the other, chosen by the type name, any piece
 * fills any empty zone. The fixture serves the first, with PlacedScene, Launch and Carry called in
 * that order. Parameterised cases cover bad zone counts and run the solver on three types.
 */
#include <gtest/gtest.h>

#include "../played_scene.h"
#include "minigames/puzzles/drag_n_drop/descriptor.h"
#include "minigames/puzzles/drag_n_drop/drag_n_drop_game.h"

namespace {
using Orvik::MiniGames::DragnDropGame;
using Orvik::MiniGames::DragnDropPiece;
using Orvik::MiniGames::DragnDropSlot;
using Orvik::MiniGames::GameState;
using RovanterTest::PlayedScene;

struct DragFixture : testing::Test {
    PlayedScene s{Rovanter::DragNDrop::Descriptor()};
    DragnDropGame* game = nullptr;

    // Three pieces: the first two have a zone on the board, the third is a decoy. The first
    // shows, once placed, somewhere else than its zone and at another size.
    void PlacedScene() {
        s.Picture("image-item-1", Engine::Color::Rgba8(200, 40, 40));
        s.Value("anchor-slot-1", "[0.25,0.5]", "image-item-1");
        s.Value("size-slot-1", "[0.2,0.2]", "image-item-1");
        // In this type the piece values tell where the picture shows once it has been placed. In
        // the free mode the same keys tell where the piece stands before it is carried.
        s.Value("anchor-piece-1", "[0.3,0.8]", "image-item-1");
        s.Value("size-piece-1", "[0.1,0.1]", "image-item-1");
        s.Picture("image-item-2", Engine::Color::Rgba8(40, 200, 40));
        s.Value("anchor-slot-2", "[0.75,0.5]", "image-item-2");
        s.Value("size-slot-2", "[0.2,0.2]", "image-item-2");
        // Without an "anchor-slot" value the picture gets no zone, which makes it the decoy.
        s.Picture("image-item-3", Engine::Color::Rgba8(40, 40, 200));
    }
    void Launch(const std::string& type = "DragNDrop") {
        if (s.scene.authorizedAttempt == 0) s.scene.authorizedAttempt = 10;  // errors are counted against an allowance
        game = s.Launch<DragnDropGame>(type);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(s.Play());
        ASSERT_EQ(game->State(), GameState::PLAY);
    }
    Engine::Vector2 At(const Engine::GameObject& o) { return *s.h.ScreenPoint(o); }
    DragnDropPiece& Piece(size_t i) { return *game->Pieces.at(i); }
    DragnDropSlot& Slot(size_t i) { return *game->Slots.at(i); }
    // The wait after the drag covers the flight back of a refused piece, so its position can be
    // read as soon as this returns.
    void Carry(size_t piece, Engine::Vector2 to) {
        s.h.Drag(At(Piece(piece).GetGameObject()), to, 10);
        s.h.Seconds(0.4f);
    }
    // Drops all but x and y, so that the result compares directly with the anchored position.
    Engine::Vector2 Home(size_t piece) {
        return {Piece(piece).initialPosition.x, Piece(piece).initialPosition.y};
    }
};

TEST_F(DragFixture, PiecesStandInARowAndOnlyThoseWithASlotGetAZone) {
    PlacedScene();
    Launch();
    ASSERT_EQ(game->Pieces.size(), 3u);
    ASSERT_EQ(game->Slots.size(), 2u);
    // The decoy is not counted, so the game can be won while it still stands in the row.
    EXPECT_EQ(game->totalPieces, 2);
    const float row = game->PiecesContainer->size().x;
    for (size_t i = 0; i < 3; ++i) {
        // The row is cut into three equal cells and each piece stands in the middle of its own.
        // With a row 900 wide the places are -300, 0 and 300, measured from the centre.
        EXPECT_NEAR(Home(i).x, -row / 2 + row / 3 * (static_cast<float>(i) + 0.5f), 0.5f) << "piece " << i;
        EXPECT_NEAR(Piece(i).rectTransform()->size().x, row / 3, 0.5f);
    }
    const Engine::Vector2 board = game->SlotsContainer->size();
    // An anchor is a fraction of the board counted from its corner, while the position is counted
    // from its centre. On a board 1000 wide, 0.25 becomes 250 - 500 = -250.
    EXPECT_NEAR(Slot(0).rectTransform()->anchoredPosition.x, 0.25f * board.x - board.x / 2, 0.5f);
    EXPECT_NEAR(Slot(1).rectTransform()->size().x, 0.2f * board.x, 0.5f);
}

TEST_F(DragFixture, TheDecoyCostsAnErrorWhereverItGoesAndTheTwoOthersWin) {
    PlacedScene();
    Launch();
    Carry(2, At(Slot(0).GetGameObject()));
    EXPECT_EQ(game->Errors(), 1) << "the decoy on a zone";
    // The zones are 0.2 wide and centred at 0.25 and 0.75, so the middle of the board lies between
    // 0.35 and 0.65, where there is none.
    Carry(2, s.h.ScreenPoint(game->SlotsContainer->GetGameObject()).value());
    EXPECT_EQ(game->Errors(), 2) << "the decoy between the zones";
    EXPECT_NEAR(Piece(2).rectTransform()->anchoredPosition.x, Home(2).x, 0.5f) << "it flew back";
    Carry(1, At(Slot(0).GetGameObject()));
    EXPECT_EQ(game->Errors(), 3) << "a piece on another piece's zone";
    // Still active means that it was sent back to the row and not taken by the wrong zone.
    EXPECT_TRUE(Piece(1).GetGameObject().ActiveSelf());
    Carry(0, At(Slot(0).GetGameObject()));
    EXPECT_FALSE(Piece(0).GetGameObject().ActiveSelf()) << "a placed piece leaves the row";
    EXPECT_TRUE(Slot(0).HasItsPiece());
    Carry(1, At(Slot(1).GetGameObject()));
    EXPECT_EQ(game->State(), GameState::WIN);
    // The three errors from before stay on the count: winning does not clear them, and the two
    // right drops added none.
    EXPECT_EQ(game->Errors(), 3);
    EXPECT_TRUE(s.WinPopupShown());
}

TEST_F(DragFixture, APlacedPictureShowsWhereTheSceneSaysAtItsOwnSize) {
    PlacedScene();
    Launch();
    Carry(0, At(Slot(0).GetGameObject()));
    const Engine::Image* part = Slot(0).puzzlePart.Get();
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->GetGameObject().ActiveSelf());
    EXPECT_EQ(part->sprite, Piece(0).image->sprite);
    const auto* rt = part->GetComponent<Engine::RectTransform>();
    const Engine::Vector2 board = game->SlotsContainer->size();
    // The zone itself is at 0.25 by 0.5 with a size of 0.2. Finding 0.3, 0.8 and 0.1 here shows
    // that the placed picture follows the piece values instead.
    EXPECT_NEAR(rt->anchoredPosition.x, 0.3f * board.x - board.x / 2, 0.5f);
    EXPECT_NEAR(rt->anchoredPosition.y, 0.8f * board.y - board.y / 2, 0.5f);
    EXPECT_NEAR(rt->size().x, 0.1f * board.x, 0.5f);
}

TEST_F(DragFixture, OutsidePlayADragMovesNothingAndADropCostsNothing) {
    PlacedScene();
    Launch();
    game->PauseGame();
    const Engine::Vector2 before = Piece(0).rectTransform()->anchoredPosition;
    // Pressed, moved and released in separate steps, so that the piece can be looked at while the
    // pointer is still down.
    s.h.Press(At(Piece(0).GetGameObject()));
    s.h.MoveTo(At(Slot(0).GetGameObject()));
    s.h.MoveTo(At(Slot(0).GetGameObject()));
    EXPECT_NEAR(Piece(0).rectTransform()->anchoredPosition.x, before.x, 0.01f);
    s.h.Release();
    EXPECT_EQ(game->Errors(), 0);
    EXPECT_FALSE(Slot(0).HasItsPiece());
}

TEST_F(DragFixture, TheLastAllowedErrorLosesAndRetryingEmptiesTheBoard) {
    PlacedScene();
    s.scene.authorizedAttempt = 2;
    Launch();
    // One right drop first, so that retrying has a filled zone to empty. The decoy's two drops
    // then reach the allowance of two.
    Carry(0, At(Slot(0).GetGameObject()));
    Carry(2, At(Slot(1).GetGameObject()));
    Carry(2, At(Slot(1).GetGameObject()));
    EXPECT_EQ(game->State(), GameState::LOSE);
    ASSERT_TRUE(s.h.Until([&] { return Rovanter::IsShown(s.refs.losePopup); }, 3));
    s.h.Seconds(0.4f);
    ASSERT_TRUE(s.h.Tap(s.refs.retry->GetGameObject()));
    ASSERT_TRUE(s.h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    EXPECT_EQ(game->Errors(), 0);
    EXPECT_EQ(game->piecesInPlace, 0);
    EXPECT_TRUE(Piece(0).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Slot(0).HasItsPiece());
    // The picture shown on the board has to be hidden again too, not just the zone marked as
    // empty.
    EXPECT_FALSE(Slot(0).puzzlePart->GetGameObject().ActiveSelf());
}


TEST(DragFreeMode, AnyPieceFillsAnyEmptyZoneAndNothingIsAnError) {
    PlayedScene s{Rovanter::DragNDrop::Descriptor(), true};
    // The number of zones comes from this value alone, since in this mode no piece has a zone of
    // its own.
    s.Value("slots-dragndropout", "2", "", "Text");
    for (int i = 0; i < 4; ++i) {
        const std::string key = "image-item-" + std::to_string(i);
        s.Picture(key, Engine::Color::Rgba8(60 * i, 120, 200));
        // The places are 0.15, 0.38, 0.61 and 0.84 of the width. With pieces 0.15 wide they do not
        // overlap, so a press picks up the one intended.
        s.Value("anchor-piece-" + std::to_string(i), "[" + std::to_string(0.15 + 0.23 * i) + ",0.5]", key);
        s.Value("size-piece-" + std::to_string(i), "[0.15,0.3]", key);
    }
    auto* game = s.Launch<DragnDropGame>("DragnDrop_Out_Landscape");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(s.Play());
    ASSERT_EQ(game->Pieces.size(), 4u);
    ASSERT_EQ(game->Slots.size(), 2u);
    // The pieces stand where the record puts them instead of in equal cells of a row.
    EXPECT_FALSE(game->PiecesHaveStaticPlaces);
    const Engine::Vector2 area = game->PiecesContainer->size();
    EXPECT_NEAR(game->Pieces[1]->initialPosition.x, 0.38f * area.x - area.x / 2, 1);
    auto at = [&](const Engine::GameObject& o) { return *s.h.ScreenPoint(o); };
    auto carry = [&](size_t piece, const Engine::GameObject& to) {
        s.h.Drag(at(game->Pieces[piece]->GetGameObject()), at(to), 10);
        s.h.Seconds(0.4f);
    };
    carry(3, game->Slots[0]->GetGameObject());
    EXPECT_TRUE(game->Slots[0]->HasItsPiece());
    // The zone already holds piece 3. Piece 1 is turned away without an error and stays available
    // for the next drags.
    carry(1, game->Slots[0]->GetGameObject());
    EXPECT_TRUE(game->Pieces[1]->GetGameObject().ActiveSelf()) << "a filled zone takes no other piece";
    carry(1, game->PiecesContainer->GetGameObject());
    EXPECT_EQ(game->Errors(), 0);
    EXPECT_EQ(game->State(), GameState::PLAY);
    carry(1, game->Slots[1]->GetGameObject());
    // Two filled zones win although two of the four pieces were never placed.
    EXPECT_EQ(game->State(), GameState::WIN);
}

// An empty slots text stands for a value missing from the record. The zones field is the number
// the game must fall back to.
struct BadValue {
    std::string what, slots;
    size_t zones;
    std::string logged;
};
class DragBadSlots : public testing::TestWithParam<BadValue> {};

TEST_P(DragBadSlots, AZoneCountThatCannotBePlayedIsNamedAndReplaced) {
    PlayedScene s{Rovanter::DragNDrop::Descriptor(), true};
    if (!GetParam().slots.empty()) s.Value("slots-dragndropout", GetParam().slots, "", "Text");
    for (int i = 0; i < 3; ++i) {
        const std::string key = "image-item-" + std::to_string(i);
        s.Picture(key);
        s.Value("anchor-piece-" + std::to_string(i), "[0.5,0.5]", key);
        s.Value("size-piece-" + std::to_string(i), "[0.1,0.1]", key);
    }
    auto* game = s.Launch<DragnDropGame>("DragnDrop_Out_Landscape");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Slots.size(), GetParam().zones);
    // A missing value is reported under its key as well, in the same form as a bad one.
    EXPECT_TRUE(s.h.log().ContainsSubstring("scene \"scene-test\", asset \"slots-dragndropout\""));
    EXPECT_TRUE(s.h.log().ContainsSubstring(GetParam().logged)) << GetParam().what;
}

// Each case falls back to one zone per piece, here 3. Zero and 10000 lie outside the range of 1 to
// 12, while 5 lies within it but is more than the pieces could fill.
INSTANTIATE_TEST_SUITE_P(
    Configuration, DragBadSlots,
    testing::Values(BadValue{"missing", "", 3, "one zone per piece"}, BadValue{"not a number", "deux", 3, "one zone per piece"},
                    BadValue{"zero", "0", 3, "not a whole number from 1 to 12"},
                    BadValue{"absurd", "10000", 3, "not a whole number from 1 to 12"},
                    BadValue{"more zones than pieces", "5", 3, "5 zones for 3 pieces"}));

TEST(DragConfiguration, BadPicturesAndAnchorsAreNamedAndTheSceneStaysPlayable) {
    PlayedScene s{Rovanter::DragNDrop::Descriptor()};
    s.Picture("image-item-1", Engine::Color::White(), false);
    s.Value("anchor-slot-1", "[0.5,0.5]", "image-item-1");
    s.Picture("image-item-2");
    // Only the number is out of bounds, so the zone is kept and pulled back to the edge: 1.4
    // becomes 1.
    s.Value("anchor-slot-2", "[1.4,0.5]", "image-item-2");
    s.Picture("image-item-3");
    // Here there is no number to pull back, so the zone is dropped and its piece stays as a decoy.
    s.Value("anchor-slot-3", "[haut,0.5]", "image-item-3");
    auto* game = s.Launch<DragnDropGame>("DragNDrop");
    ASSERT_NE(game, nullptr);
    const auto& log = s.h.log();
    EXPECT_TRUE(log.ContainsSubstring("asset \"image-item-1\": its picture cannot be decoded"));
    EXPECT_TRUE(log.ContainsSubstring("asset \"anchor-slot-2\": \"[1.4,0.5]\" lies outside its parent"));
    EXPECT_TRUE(log.ContainsSubstring("asset \"anchor-slot-3\": \"[haut,0.5]\" is not two numbers"));
    EXPECT_TRUE(log.ContainsSubstring("asset \"image-item-2\": its slot has no \"size-slot\""));
    ASSERT_EQ(game->Pieces.size(), 2u) << "the undecodable picture is left out";
    ASSERT_EQ(game->Slots.size(), 1u) << "the piece whose zone is not an anchor is a decoy";
    const Engine::Vector2 board = game->SlotsContainer->size();
    // The edge is 1.0 of the width, and counted from the centre that is the full width less half
    // of it.
    EXPECT_NEAR(game->Slots[0]->rectTransform()->anchoredPosition.x, board.x / 2, 0.5f) << "put on the board's edge";
    EXPECT_TRUE(s.Play());
    EXPECT_TRUE(Rovanter::DragNDrop::Solve(s.h));
    // One zone is left in the scene, so placing the second picture is enough to win.
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST(DragConfiguration, AnotherKindOfGameIsWarnedAboutAndLeftAlone) {
    PlayedScene s{Rovanter::DragNDrop::Descriptor()};
    s.Picture("image-item-1");
    EXPECT_TRUE(s.WrongKindWarned("DragNDrop", "DragnDropGame"));
}

class DragSolver : public testing::TestWithParam<std::string> {};

TEST_P(DragSolver, TheSolverWinsByDragsAloneWithoutAnError) {
    // The plain type is played upright and the two others on a wide screen.
    const bool landscape = GetParam() != "DragNDrop";
    PlayedScene s{Rovanter::DragNDrop::Descriptor(), landscape};
    for (int i = 0; i < 4; ++i) {
        const std::string key = "image-item-" + std::to_string(i);
        s.Picture(key);
        // The fourth piece gets no anchor and so has no zone of its own. In the types with fixed
        // zones the solver must leave it alone.
        if (i < 3) s.Value("anchor-slot-" + std::to_string(i), "[" + std::to_string(0.2 + 0.3 * i) + ",0.4]", key);
        s.Value("size-slot-" + std::to_string(i), "[0.2,0.3]", key);
        s.Value("anchor-piece-" + std::to_string(i), "[" + std::to_string(0.2 + 0.2 * i) + ",0.5]", key);
        s.Value("size-piece-" + std::to_string(i), "[0.15,0.4]", key);
    }
    // Sets three zones for the free mode as well, so the solver has three pieces to place
    // whichever type is played.
    s.Value("slots-dragndropout", "3", "", "Text");
    auto* game = s.Launch<DragnDropGame>(GetParam());
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Rovanter::PlayThroughTemplate(s.h, Rovanter::DragNDrop::Solve));
    EXPECT_EQ(game->Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, DragSolver, testing::Values("DragNDrop", "DragNDrop_Landscape", "DragnDrop_Out_Landscape"));

}  // namespace
