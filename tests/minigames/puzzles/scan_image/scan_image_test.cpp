/*
 * Tests the search for hidden items with a magnifying glass that is dragged over a picture.
 * ScanFixture opens the portrait or landscape scene, writes each item as a picture asset plus an
 * anchor asset holding its position, and turns an item's place into a screen point. A test opens,
 * adds items, launches and plays; then it moves the glass over a spot and taps there, since an
 * item counts only when it is seen through the glass. The counters, the errors and the state show
 * the outcome.
 */
#include "engine/ui/rect_transform.h"
#include "minigames/puzzles/scan_image/descriptor.h"
#include "minigames/puzzles/scan_image/scan_image_game.h"
#include "tests/minigames/puzzles/scene_record_fixture.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::ItemToFind;
using Orvik::MiniGames::ScanImage;

struct ScanFixture : PictureGames::SceneRecordFixture {
    ScanImage* game = nullptr;

    void Open(const std::string& type) {
        game = Load<ScanImage>(Rovanter::Scan::Descriptor(), type);
        ASSERT_NE(game, nullptr);
    }
    void Item(int i, const std::string& at, const std::string& tag) {
        // The picture's refKey names the anchor: "objet-0" points to "objet-0-anchor", whose value
        // is the position as fractions of the picture, with [0.5,0.5] at its centre.
        const std::string key = "objet-" + std::to_string(i);
        Rovanter::Asset picture = Picture(key, Engine::Color::Rgba8(200, 60, 60), 60, 60);
        picture.group = "Dynamic";
        picture.tag = tag;
        picture.refKey = key + "-anchor";
        record.assets.push_back(picture);
        Rovanter::Asset anchor = Value(key + "-anchor", at, "Anchor");
        anchor.group = "Dynamic";
        record.assets.push_back(anchor);
    }
    // Where an item lies on the unenlarged picture, on the screen.
    Engine::Vector2 Spot(size_t i) const {
        // The item's anchored position counts from the centre of the picture, while LocalToWorld
        // works from the rect's own origin, so the centre is added first.
        const auto* rect = game->items[i]->GetComponent<Engine::RectTransform>();
        return game->GameBackground->LocalToWorld(rect->anchoredPosition + game->GameBackground->rect().center());
    }
    void GlassTo(Engine::Vector2 at) {
        // Starts from wherever the glass is now, so calls can follow one another.
        h.Drag(game->MagnifyingGlassRectTransform->position(), at, 12);
        h.Seconds(0.1f);
    }
    void TapAt(Engine::Vector2 at) {
        // The result of the tap is not checked, because several tests touch places where nothing
        // may be found.
        h.Tap(at);
        h.Seconds(0.05f);
    }
};

class ScanTest : public testing::Test, public ScanFixture {};

TEST_F(ScanTest, ThreeToFindAndTwoDecoysCountFromZeroADecoyCostsOneErrorOnceAndTheThirdFindWins) {
    Open("ScanImage");
    // Leaves room for the decoy's error without ending the scene before the three finds.
    record.authorizedAttempt = 5;
    Item(0, "[0.2,0.3]", "true");
    Item(1, "[0.5,0.5]", "TRUE");
    Item(2, "[0.8,0.7]", "true");
    Item(3, "[0.3,0.8]", "false");
    Item(4, "[0.7,0.2]", "no");
    Launch(*game);
    // "true" counts in any case of letters, so three of the five are to be found; "false" and "no"
    // both make decoys.
    EXPECT_EQ(game->ObjectsFoundCounter->text, "0 / 3");
    Play(*game);
    GlassTo(Spot(3));
    TapAt(Spot(3));
    TapAt(Spot(3));
    EXPECT_EQ(game->Errors(), 1) << "a decoy costs one error, however often it is touched";
    for (size_t i = 0; i < 3; ++i) {
        GlassTo(Spot(i));
        TapAt(Spot(i));
        // The second touch must not count again; for the last item it comes after the scene is
        // already won.
        TapAt(Spot(i));
    }
    EXPECT_EQ(game->numberOfCorrectAnswerFound, 3) << "each item counts once";
    EXPECT_EQ(game->ObjectsFoundCounter->text, "3 / 3");
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(ScanTest, AnItemOutsideTheGlassOrUnderItsTransparentCornerIsNotClickedAndADragClicksNothing) {
    Open("ScanImage_Landscape");
    Item(0, "[0.2,0.3]", "true");
    Item(1, "[0.8,0.7]", "true");
    Launch(*game);
    Play(*game);
    GlassTo(Spot(0));
    TapAt(Spot(1));
    EXPECT_EQ(game->numberOfCorrectAnswerFound, 0) << "outside the glass";
    // The glass's square corner is transparent: an item there is not seen.
    const Engine::Rect glass = game->MagnifyingGlassRectTransform->WorldRect();
    // Moves the glass down and to the left, so the item lies towards its upper right corner: 0.45
    // of the size is inside the half size of 0.5 on both axes, but on the diagonal that is about
    // 0.64 widths from the centre.
    GlassTo(Spot(0) - Engine::Vector2{glass.width * 0.45f, glass.height * 0.45f});
    TapAt(Spot(0));
    EXPECT_EQ(game->numberOfCorrectAnswerFound, 0) << "through the transparent corner";
    // A press held on the item moves the glass and finds nothing.
    GlassTo(Spot(0));
    h.Press(Spot(0));
    // Held a little longer than dragTime, so that the release ends a drag and is not taken as a
    // click.
    h.Seconds(game->dragTime + 0.1f);
    h.Release();
    EXPECT_EQ(game->numberOfCorrectAnswerFound, 0);
    // The same spot with a short touch: it now counts, which shows that only the length of the
    // press kept it from counting before.
    TapAt(Spot(0));
    EXPECT_EQ(game->numberOfCorrectAnswerFound, 1);
}

TEST_F(ScanTest, ItemsOutsideThePictureAreBroughtToItsEdgeAndWithoutPositionLeftOut) {
    Open("ScanImage");
    // Each axis is limited on its own: 1.5 becomes 1, the right edge, and -2 becomes 0, the lower
    // edge.
    Item(0, "[1.5,-2]", "true");
    // An anchor that exists but holds no readable position is treated like a missing one, as for
    // "objet-9" below.
    Item(1, "middle", "true");
    Rovanter::Asset lonely = Picture("objet-9", Engine::Color::White(), 20, 20);
    lonely.group = "Dynamic";
    lonely.tag = "true";
    record.assets.push_back(lonely);
    Launch(*game);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateScanImage] scene \"scene-test\", key \"objet-0\": its position lies outside the picture"));
    EXPECT_TRUE(h.log().ContainsSubstring("key \"objet-1\": no position refers to it; the item is left out"));
    EXPECT_TRUE(h.log().ContainsSubstring("key \"objet-9\": no position refers to it"));
    ASSERT_EQ(game->items.size(), 1u);
    const Engine::Rect picture = game->ScaledBackgroundRectTransform->rect();
    const Engine::Vector2 at = game->items[0]->GetComponent<Engine::RectTransform>()->anchoredPosition;
    // Measured from the centre, the lower right corner lies at half the width and minus half the
    // height.
    EXPECT_NEAR(at.x, picture.width / 2, 0.5f);
    EXPECT_NEAR(at.y, -picture.height / 2, 0.5f);
    EXPECT_EQ(game->NumberOfCorrectHiddenItem, 1);
}

TEST_F(ScanTest, AllDecoysRefuseTheSceneAndTheSolverFindsEveryItem) {
    Open("ScanImage");
    Item(0, "[0.4,0.4]", "false");
    Launch(*game);
    EXPECT_TRUE(h.log().ContainsSubstring("step refuses scene \"" + record.key.value_or("") + "\": key \"Dynamic\": no item to find"));
    EXPECT_TRUE(game->IsRefused());
    EXPECT_EQ(game->NumberOfCorrectHiddenItem, 0);
    // The same game is launched again with a new record, so the earlier refusal must not carry
    // over.
    record.assets.clear();
    Item(0, "[0.25,0.6]", "true");
    Item(1, "[0.75,0.3]", "true");
    Item(2, "[0.5,0.5]", "false");
    Launch(*game);
    Play(*game);
    EXPECT_TRUE(Rovanter::Scan::Solve(h));
    // The solver has to leave the decoy alone, since touching it would cost an error.
    EXPECT_EQ(game->Errors(), 0);
}

}  // namespace
