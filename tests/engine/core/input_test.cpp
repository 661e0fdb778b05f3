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
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(in.FindTouch(1)->deltaPosition, (Engine::Vector2{20, -20}));
}

}  // namespace
