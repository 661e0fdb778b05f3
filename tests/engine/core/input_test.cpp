/*
 * Feeds pointer, wheel and right-button events to an Input and reads back the touches of each
 * frame. Events wait until BeginFrame turns them into touches, so the tests alternate between the
 * two. An ended touch is still reported for one frame and is gone in the next. The wheel and the
 * secondary button drive two emulated touches, the second placed relative to the first.
 */
#include "engine/core/input.h"

#include <gtest/gtest.h>

namespace {
using Engine::Input;
using Engine::TouchPhase;

TEST(Input, TapWithinOneFrameIsSeenDownThenUp) {
    Input in;
    in.PointerDown(0, {10, 10});
    in.PointerUp(0, {12, 10});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Engine::Vector2{12, 10}));
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, TwoFingersMoveIndependently) {
    Input in;
    in.PointerDown(0, {0, 0});
    in.PointerDown(1, {100, 100});
    in.BeginFrame();
    in.PointerMove(1, {110, 90});
    in.PointerMove(1, {120, 80});
    // Both moves fall into one frame and are summed: x 100 to 110 to 120 gives 20, y 100 to 90 to
    // 80 gives -20.
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(in.FindTouch(1)->deltaPosition, (Engine::Vector2{20, -20}));
}

TEST(Input, TheWheelSpreadsTwoStandInFingersAroundTheMouse) {
    Input in;
    in.Wheel(2, {500, 500});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    const auto* a = in.FindTouch(Input::kEmulatedFingerA);
    const auto* b = in.FindTouch(Input::kEmulatedFingerB);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->emulated && b->emulated);
    EXPECT_EQ(a->position, (Engine::Vector2{500, 500})) << "the anchor is under the mouse";
    EXPECT_EQ(b->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(in.ScrollThisFrame(), 2);
    in.BeginFrame();  // the spread waits for the fingers' second frame, so it is seen as a move
    EXPECT_EQ(in.FindTouch(Input::kEmulatedFingerB)->phase, TouchPhase::Moved);
    EXPECT_EQ(in.FindTouch(Input::kEmulatedFingerB)->deltaPosition, (Engine::Vector2{2 * Input::kSpreadPerNotch, 0}));
    EXPECT_FLOAT_EQ(in.ScrollThisFrame(), 0);
    // The new mouse position is ignored while the fingers are down: the anchor stays at x 500, and
    // the large negative turn is clamped to the minimum radius.
    in.Wheel(-100, {0, 0});
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.FindTouch(Input::kEmulatedFingerB)->position.x, 500 + Input::kMinEmulatedRadius) << "never closer than the minimum";
    // The last of these idle frames reports the fingers as Ended, which is why they are still
    // counted right after the loop.
    for (int i = 0; i < Input::kWheelIdleFrames; ++i) in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, ARightDragTurnsTheStandInFingersUntilReleased) {
    Input in;
    in.SecondaryDown({500, 500});
    in.BeginFrame();
    // Only the horizontal distance turns the fingers: y goes from 500 to 900, yet finger B ends
    // level with the anchor.
    in.SecondaryMove({500 - 360, 900});  // 360 pixels to the left: half a turn counter-clockwise
    in.BeginFrame();
    const auto* b = in.FindTouch(Input::kEmulatedFingerB);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->position.x, 500 - Input::kEmulatedRadius, 1e-3f);
    EXPECT_NEAR(b->position.y, 500, 1e-3f);
    for (int i = 0; i < 3 * Input::kWheelIdleFrames; ++i) in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 2) << "held as long as the button is";
    in.PointerDown(0, {10, 10});  // the left button still works beside them
    in.SecondaryUp({0, 0});
    in.BeginFrame();
    // The released pair is in its Ended frame beside the new left-button touch, hence three; one
    // frame later that touch alone remains.
    EXPECT_EQ(in.TouchCount(), 3);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_FALSE(in.GetTouch(0).emulated);
}

}  // namespace
