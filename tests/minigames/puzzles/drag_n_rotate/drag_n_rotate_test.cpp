/*
 * Plays the turn-the-pictures puzzle through a real scene, with taps, held buttons and drags in
 * place of direct calls to its rules. Each test describes its pictures as scene values, launches
 * the game, then touches pictures at their current screen point and runs frames so that the input
 * takes effect. The values have to be in the scene before the launch, because the game builds its
 * items from them. A touch both toggles the selection and, on release, may lock the picture, so
 * the order and the number of touches matter in each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../played_scene.h"
#include "minigames/puzzles/drag_n_rotate/descriptor.h"
#include "minigames/puzzles/drag_n_rotate/drag_n_rotate_game.h"

namespace {
using Orvik::MiniGames::DragAndRotateGame;
using Orvik::MiniGames::DragAndRotateItem;
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::SignedAngle;
using Orvik::MiniGames::TurnButton;
using RovanterTest::PlayedScene;

// The scene values of one picture, kept as text so that a test can also give something that is not
// a number. A field left empty writes no value at all, which is how a test asks for a random start
// or for no turning limits.
struct ItemSpec {
    std::string start, range, angle = "0", tolerance = "5", anchor = "[0.3,0.5]";
};

struct RotateFixture : testing::Test {
    PlayedScene s{Rovanter::DragNRotate::Descriptor()};
    DragAndRotateGame* game = nullptr;

    // Writes one picture and its values, each tied to the picture's key. Call it before Launch.
    void Item(int i, const ItemSpec& spec) {
        const std::string k = "image-item-" + std::to_string(i);
        s.Picture(k);
        s.Value("anchor-item-" + std::to_string(i), spec.anchor, k);
        s.Value("size-item-" + std::to_string(i), "[0.25,0.25]", k);
        if (!spec.angle.empty()) s.Value("angle-item-" + std::to_string(i), spec.angle, k, "Text");
        if (!spec.tolerance.empty()) s.Value("angle-tolerence-item-" + std::to_string(i), spec.tolerance, k, "Text");
        if (!spec.start.empty()) s.Value("startangle-item-" + std::to_string(i), spec.start, k, "Text");
        if (!spec.range.empty()) s.Value("rotation-item-" + std::to_string(i), spec.range, k, "Text");
    }
    // Call this after the last Item. A failed ASSERT in here leaves this helper but not the test
    // that called it.
    void Launch(bool canMove) {
        s.Value("canitemsmove-dragnrotate", canMove ? "true" : "false", "", "Text");
        game = s.Launch<DragAndRotateGame>("DragnRotate");
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(s.Play());
    }
    DragAndRotateItem& At(size_t i) { return *game->Items.at(i); }
    // The transform may hold 357 where the rules speak of -3, so angles are compared in their
    // signed form, in (-180, 180].
    float Angle(size_t i) { return SignedAngle(At(i).RectTransform()->localRotationZ); }
    // Touches the picture wherever it is now. This is a toggle: on a selected picture the same
    // call deselects it.
    void Select(size_t i) {
        s.h.Tap(*s.h.ScreenPoint(At(i).GetGameObject()));
        s.h.Frames(1);
    }
    // Holds a turn button for that many frames (1.5 degrees each at 60 frames a second).
    void Hold(const char* name, int frames) {
        for (auto* b : s.h.world().FindObjectsOfType<TurnButton>())
            if (b->GetGameObject().name == name) {
                s.h.Press(*s.h.ScreenPoint(b->GetGameObject()));
                // One frame less than asked, since the press and the release around it make up the
                // last one. The totals in the tests depend on it: 40 frames have to give 60
                // degrees, not 58.5.
                s.h.Frames(frames - 1);
                s.h.Release();
                s.h.Frames(1);
                return;
            }
        FAIL() << "no button " << name;
    }
};

TEST_F(RotateFixture, TurnedToThreeHundredFiftySevenAndReleasedNearItsPlaceItSnapsIn) {
    // Without a start value the picture gets a random angle, so the checks below can rest on its
    // distance from 0 but not on its value.
    Item(1, {});
    Item(2, {"90", "", "0", "5", "[0.7,0.5]"});
    Launch(false);
    EXPECT_GE(std::fabs(Angle(0)), 5) << "a random start is never within reach of its angle";
    EXPECT_EQ(std::fmod(At(0).RectTransform()->localRotationZ, 1.0f), 0) << "whole degrees";
    Select(0);
    EXPECT_TRUE(At(0).OutlineOn());
    EXPECT_TRUE(game->RotationIndicator->GetGameObject().ActiveSelf());
    // Set by hand because the start is random. The picture is still selected from the touch above,
    // which is why two more touches are needed before it locks.
    At(0).RectTransform()->localRotationZ = 357;  // -3 degrees: within 5 of 0
    Select(0);  // the touch deselects it and the release checks nothing
    EXPECT_FALSE(At(0).IsInPlace);
    Select(0);
    EXPECT_TRUE(At(0).IsInPlace) << "released while selected, within its tolerance";
    EXPECT_EQ(At(0).RectTransform()->localRotationZ, 0) << "it snaps to its right angle";
    EXPECT_FALSE(At(0).OutlineOn());
    EXPECT_EQ(game->actualItem.Get(), nullptr);
    Select(0);
    EXPECT_EQ(game->actualItem.Get(), nullptr) << "a placed picture cannot be selected again";
    Select(1);
    Hold("TurnRight", 40);  // 60 degrees clockwise: from 90 to 30
    EXPECT_NEAR(Angle(1), 30, 0.01f);
    EXPECT_FALSE(At(1).IsInPlace);
    EXPECT_TRUE(At(1).OutlineOn()) << "still selected";
    Hold("TurnRight", 18);  // 27 more: 3 degrees off
    EXPECT_TRUE(At(1).IsInPlace) << "letting the button go checks the selected picture";
    EXPECT_EQ(Angle(1), 0);
    // The win comes with the last picture: the first was locked by a touch, the second by the
    // release of the button.
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_TRUE(s.WinPopupShown());
}

// The range counts from the start angle, not from the right one: 10 with a range of 30 gives -20
// to 40. Turning right asks for 10 - 60 = -50 and stops at -20; turning left then asks for -20 +
// 120 = 100 and stops at 40. That is 15 away from the right angle of 25, beyond the tolerance of
// 5, so the picture stays unplaced.
TEST_F(RotateFixture, ATurningRangeKeepsTheAngleBetweenItsLimits) {
    Item(1, {"10", "30", "25", "5"});
    Launch(false);
    Select(0);
    Hold("TurnRight", 40);  // 60 degrees asked
    EXPECT_NEAR(Angle(0), -20, 0.01f);
    Hold("TurnLeft", 80);  // 120 degrees asked
    EXPECT_NEAR(Angle(0), 40, 0.01f);
    EXPECT_FALSE(At(0).IsInPlace);
}

TEST_F(RotateFixture, WhenPicturesMoveTheyStartAwayAndADragThatEndsNearTheirPlaceCounts) {
    // A place in a corner: the random start (around the board's middle) is always far from it.
    Item(1, {"0", "", "0", "5", "[0.1,0.1]"});
    Launch(true);
    const Engine::Vector2 board = game->GameImage->size();
    // Anchors run from 0 to 1 over the board while positions count from its middle, so 0.1 of the
    // width becomes -0.4 of the width.
    const Engine::Vector2 zone{0.1f * board.x - board.x / 2, 0.1f * board.y - board.y / 2};
    const Engine::Vector2 start = At(0).RectTransform()->anchoredPosition;
    // 100 is the reach within which a place counts, so the picture must start beyond it or the
    // touch below could lock it.
    EXPECT_GT(std::fabs(start.x - zone.x), 100);
    Select(0);
    EXPECT_FALSE(At(0).IsInPlace) << "right angle, wrong place";
    const Engine::RectTransform& rect = *game->GameImage;
    // The zone counts from the board's middle, so the rectangle's centre is added before going to
    // world coordinates.
    const Engine::Vector2 target = rect.LocalToWorld(rect.rect().center() + zone);
    // Ends 40 and 30 off the place, a distance of 50: near enough to count, yet far enough to show
    // that the picture is then moved exactly onto it.
    s.h.Drag(*s.h.ScreenPoint(At(0).GetGameObject()), {target.x + 40, target.y - 30}, 10);
    s.h.Frames(2);
    EXPECT_TRUE(At(0).IsInPlace) << "within 100 units of its place";
    EXPECT_EQ(At(0).RectTransform()->anchoredPosition.x, zone.x);
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(RotateFixture, WithoutMovingADragLeavesThePictureWhereItIs) {
    // An anchor of 0.5 is the middle of the board, hence the position of 0, 0 expected below. The
    // start of 60 keeps the selecting touch from locking the picture.
    Item(1, {"60", "", "0", "5", "[0.5,0.5]"});
    Launch(false);
    Select(0);
    s.h.Drag(*s.h.ScreenPoint(At(0).GetGameObject()), {200, 300}, 10);
    EXPECT_EQ(At(0).RectTransform()->anchoredPosition.x, 0);
    EXPECT_EQ(At(0).RectTransform()->anchoredPosition.y, 0);
}

TEST_F(RotateFixture, TheReleaseThatEndsADragKeepsTheSelection) {
    // 60 degrees off, so no release in this test can place the picture, wherever the drag leaves
    // it. What remains to see is whether the selection survives.
    Item(1, {"60", "", "0", "5", "[0.3,0.5]"});
    Launch(true);
    Select(0);
    s.h.Drag(*s.h.ScreenPoint(At(0).GetGameObject()), *s.h.ScreenPoint(At(0).GetGameObject()) + Engine::Vector2{60, 0}, 6);
    EXPECT_TRUE(At(0).OutlineOn()) << "the click that ends a drag only ends it";
    EXPECT_FALSE(At(0).isDragged);
    Select(0);
    EXPECT_FALSE(At(0).OutlineOn()) << "a plain touch deselects";
}

// A tolerance as the scene writes it, and the one the game is expected to work with instead.
struct ToleranceCase {
    std::string tolerance;
    float used;
};
class RotateTolerance : public RotateFixture, public testing::WithParamInterface<ToleranceCase> {};

// The start is 40 degrees off, so the picture is not already right, and the solver has to turn it
// home with the replaced tolerance. A tolerance of 0 or less kept as it is would leave the scene
// without a way to win.
TEST_P(RotateTolerance, AToleranceThatCouldNeverBeMetIsNamedAndReplaced) {
    Item(1, {"40", "", "0", GetParam().tolerance});
    Launch(false);
    EXPECT_FLOAT_EQ(At(0).rotationTolerence, GetParam().used);
    EXPECT_TRUE(s.h.log().ContainsSubstring("scene \"scene-test\", asset \"image-item-1\": an angle tolerance above 0 is needed"));
    EXPECT_TRUE(Rovanter::DragNRotate::Solve(s.h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

INSTANTIATE_TEST_SUITE_P(Configuration, RotateTolerance,
                         testing::Values(ToleranceCase{"0", Rovanter::DragNRotate::kDefaultTolerance},
                                         ToleranceCase{"-3", Rovanter::DragNRotate::kDefaultTolerance},
                                         ToleranceCase{"", Rovanter::DragNRotate::kDefaultTolerance},
                                         ToleranceCase{"beaucoup", Rovanter::DragNRotate::kDefaultTolerance}));

// Picture 1 starts 2 degrees off with a tolerance of 5, so it is right before anyone turns it.
// Picture 2 has both start and right angle at 270, which is 270 - 360 = -90 in signed form; both
// have to be brought to that form for the touch to find them equal.
TEST_F(RotateFixture, APictureThatStartsAtItsAngleIsNamedAndLockedByATouch) {
    Item(1, {"2", "", "0", "5"});
    Item(2, {"270", "", "270", "5", "[0.7,0.5]"});
    Launch(false);
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"image-item-1\": it starts at its right angle"));
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"image-item-2\": its right angle 270"));
    EXPECT_FLOAT_EQ(At(1).targetedAngle, -90) << "270 would never be reached in (-180, 180]";
    Select(0);
    EXPECT_TRUE(At(0).IsInPlace);
    Select(1);
    EXPECT_TRUE(At(1).IsInPlace);
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(RotateFixture, RetryingRebuildsThePicturesTurnedAwayAgain) {
    Item(1, {"50", "", "0", "5"});
    Launch(false);
    Select(0);
    // 20 frames turn it 30 degrees, from 50 to 20, so the 50 found after the reset shows a rebuilt
    // picture and not an untouched one.
    Hold("TurnRight", 20);
    game->LoseGame();
    game->ResetGame();
    s.h.Frames(2);
    // Exactly one: pictures of the first attempt left in the list would be counted too, and the
    // win would wait for them.
    ASSERT_EQ(game->Items.size(), 1u);
    EXPECT_NEAR(Angle(0), 50, 0.01f);
    EXPECT_FALSE(game->RotationIndicator->GetGameObject().ActiveSelf());
}

TEST(RotateConfiguration, AnotherKindOfGameIsWarnedAboutAndLeftAlone) {
    PlayedScene s{Rovanter::DragNRotate::Descriptor()};
    s.Picture("image-item-1");
    EXPECT_TRUE(s.WrongKindWarned("DragnRotate", "dragAndRotateGame"));
}

// No start is given, so each picture begins at a random angle and the solver cannot rely on a
// known turn. The right angles are spread over both signs: -90, -30, 30 and 90. The second pass
// also lets the pictures move, so they have to be carried to their anchors as well.
TEST(RotateSolver, TheSolverTurnsAndCarriesEveryPictureHome) {
    for (bool canMove : {false, true}) {
        PlayedScene s{Rovanter::DragNRotate::Descriptor()};
        const char* anchors[] = {"[0.25,0.75]", "[0.75,0.75]", "[0.25,0.25]", "[0.75,0.25]"};
        for (int i = 0; i < 4; ++i) {
            const std::string k = "image-item-" + std::to_string(i);
            s.Picture(k);
            s.Value("anchor-item-" + std::to_string(i), anchors[i], k);
            s.Value("size-item-" + std::to_string(i), "[0.3,0.3]", k);
            s.Value("angle-tolerence-item-" + std::to_string(i), "4", k, "Text");
            s.Value("angle-item-" + std::to_string(i), std::to_string(-90 + 60 * i), k, "Text");
        }
        s.Value("canitemsmove-dragnrotate", canMove ? "true" : "false", "", "Text");
        auto* game = s.Launch<DragAndRotateGame>("DragnRotate");
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(Rovanter::PlayThroughTemplate(s.h, Rovanter::DragNRotate::Solve)) << "moving " << canMove;
        EXPECT_EQ(game->State(), GameState::WIN);
    }
}

}  // namespace
