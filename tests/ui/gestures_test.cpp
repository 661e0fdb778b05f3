// Gestures played through the harness with real finger sequences, as a player's fingers would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"
#include "ui/click_displayer.h"
#include "ui/detect_touch_movement.h"
#include "ui/layer_controller.h"
#include "ui/layer_movement_controller.h"
#include "ui/mobile_input_detector.h"
#include "ui/resize_scrollview_image.h"
#include "ui/stackable_content.h"
#include "ui/swipe_handler.h"
#include "ui/ui_zoom_image.h"

namespace {
using namespace Engine;
using Orvik::Utility::DetectTouchMovement;
using Orvik::Utility::LayerMovementController;
using Orvik::Utility::MobileInputDetector;
using Orvik::Utility::UIZoomImage;

// Gives the point at a distance and angle from the centre, counted counter-clockwise from the x
// axis. Around(c, 200, 90) lies 200 above c.
Vector2 Around(Vector2 centre, float radius, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    return centre + Vector2{std::cos(a), std::sin(a)} * radius;
}

// --- the shared two-finger calculator

struct TwoFingerCase {
    // Finger a goes from a0 to a1 and finger b from b0 to b1. The expected turn is in degrees
    // times 1.5707964, so 10 degrees reads as about 15.71.
    const char* name;
    Vector2 a0, b0, a1, b1;
    float pinchDelta;
    float turnDelta;  // scaled
};

TEST(DetectTouchMovement, MeasuresDistanceAndAngleChangesOfTwoFingers) {
    const Vector2 c{500, 500};
    // The pinch is the new distance less the old: 230 - 200 = 30, or 160 - 200 = -40. The two
    // cases across the x axis guard the wrap: from 359 to 1 the plain difference is -358, but the
    // turn must read as +2 degrees.
    const std::vector<TwoFingerCase> cases = {
        {"apart by 30", {400, 500}, {600, 500}, {385, 500}, {615, 500}, 30, 0},
        {"together by 40", {400, 500}, {600, 500}, {420, 500}, {580, 500}, -40, 0},
        {"turned by 10 degrees", c, Around(c, 200, 0), c, Around(c, 200, 10), 0, 10 * 1.5707964f},
        {"across the x axis, 359 to 1 degrees", c, Around(c, 200, 359), c, Around(c, 200, 1), 0, 2 * 1.5707964f},
        {"across the x axis, 1 to 359 degrees", c, Around(c, 200, 1), c, Around(c, 200, 359), 0, -2 * 1.5707964f},
        {"no change", {400, 500}, {600, 500}, {400, 500}, {600, 500}, 0, 0},
    };
    for (const auto& k : cases) {
        Input in;
        in.PointerDown(0, k.a0);
        in.PointerDown(1, k.b0);
        // The presses need a frame of their own. Only then do the moves of the next frame have an
        // earlier place to be measured from.
        in.BeginFrame();
        in.PointerMove(0, k.a1);
        in.PointerMove(1, k.b1);
        in.BeginFrame();
        // The results are static and shared by all callers, so they must be read before the next
        // Calculate.
        DetectTouchMovement::Calculate(in);
        EXPECT_NEAR(DetectTouchMovement::pinchDistanceDelta, k.pinchDelta, 0.01f) << k.name;
        EXPECT_NEAR(DetectTouchMovement::turnAngleDelta, k.turnDelta, 0.01f) << k.name;
        // The fingers are 200 apart here, but the distance too is reported as 0 when neither has
        // moved.
        if (k.a0 == k.a1 && k.b0 == k.b1) {
            EXPECT_EQ(DetectTouchMovement::pinchDistance, 0) << k.name << ": no change reads as none";
        }
    }
}

TEST(DetectTouchMovement, OneOrThreeFingersOrNoMovementGiveNothing) {
    Input in;
    in.PointerDown(0, {100, 100});
    in.BeginFrame();
    in.PointerMove(0, {300, 100});
    in.BeginFrame();
    // The 99 is planted because a static left at 0 by an earlier test would prove nothing.
    DetectTouchMovement::turnAngleDelta = 99;
    DetectTouchMovement::Calculate(in);
    EXPECT_EQ(DetectTouchMovement::turnAngleDelta, 0) << "results are reset on every call";
    EXPECT_EQ(DetectTouchMovement::pinchDistanceDelta, 0);
    // Finger 0 moved in an earlier frame, but only movement within the current frame counts.
    in.PointerDown(1, {500, 100});
    in.BeginFrame();  // both fingers now still
    DetectTouchMovement::Calculate(in);
    EXPECT_EQ(DetectTouchMovement::pinchDistance, 0) << "two fingers that did not move";
}

// The result runs from 0 up to 360 and is never negative, so straight down is 270 and not -90. Two
// equal points have no direction and give 0.
TEST(DetectTouchMovement, AngleIsCountedCounterClockwiseFromTheXAxis) {
    EXPECT_FLOAT_EQ(DetectTouchMovement::Angle({0, 0}, {1, 0}), 0);
    EXPECT_FLOAT_EQ(DetectTouchMovement::Angle({0, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(DetectTouchMovement::Angle({0, 0}, {-1, 0}), 180);
    EXPECT_FLOAT_EQ(DetectTouchMovement::Angle({0, 0}, {0, -1}), 270);
    EXPECT_FLOAT_EQ(DetectTouchMovement::Angle({5, 5}, {5, 5}), 0);
}

// --- the event-driven family

struct GestureFixture : testing::Test {
    // The screen has the size the layers are laid out for, so one canvas unit is one pixel here
    // and the tests can compare finger offsets with local positions directly.
    Harness h{1536, 2048};
    Scene& scene = h.world().CreateScene("gestures");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    RectTransform& rootRect = *root.GetComponent<RectTransform>();
    // Half of 1536 by 2048, in screen pixels.
    Vector2 centre{768, 1024};

    // Collects what the detector raises. The listeners reach it through the fixture, so assigning
    // an empty Journal starts a new count without adding them again.
    struct Journal {
        std::vector<Vector2> clicks, moves;
        std::vector<float> pinches, turns;
        int begun = 0, ended = 0;
    } got;

    // Adds a detector to the canvas root and wires each of its events to the journal. Call it once
    // per test: a second detector would write into the same journal and double the counts.
    MobileInputDetector& Detector(float moveThreshold = 0) {
        auto& d = root.AddComponentWith<MobileInputDetector>([&](MobileInputDetector& m) { m.MoveThreshold = moveThreshold; });
        d.OnClick.AddListener([this](Vector2 p) { got.clicks.push_back(p); });
        d.OnMove.AddListener([this](Vector2 p) { got.moves.push_back(p); });
        d.OnPinch.AddListener([this](float v) { got.pinches.push_back(v); });
        d.OnTurn.AddListener([this](float v) { got.turns.push_back(v); });
        d.PinchOrTurnBegun.AddListener([this] { ++got.begun; });
        d.PinchOrTurnEnded.AddListener([this] { ++got.ended; });
        return d;
    }
    // Counts the begin and end signals too, so a total of 1 after a tap also rules out a
    // two-finger gesture.
    int EventCount() const {
        return static_cast<int>(got.clicks.size() + got.moves.size() + got.pinches.size() + got.turns.size()) + got.begun + got.ended;
    }
    // Two fingers placed, then moved once, then lifted; a few frames let the detector finish.
    void TwoFingers(Vector2 a0, Vector2 b0, Vector2 a1, Vector2 b1) {
        // Each inner list is the path of one finger, from where it is pressed to where it is
        // lifted.
        h.MultiDrag({{a0, a1}, {b0, b1}});
        h.Frames(2);
    }
};

TEST_F(GestureFixture, AClickIsAPressShorterThanClickTime) {
    MobileInputDetector& d = Detector();
    h.Tap({300, 400});
    h.Frames(2);
    ASSERT_EQ(got.clicks.size(), 1u);
    EXPECT_EQ(got.clicks[0], (Vector2{300, 400}));
    EXPECT_EQ(EventCount(), 1) << "a click and nothing else";
    EXPECT_FALSE(d.IsProcessing());

    // Held longer than ClickTime and released where it was: not a click, and no move either.
    h.Press({300, 400});
    // 0.3 seconds is past ClickTime. The later tests hold this long for the same reason: so that
    // what follows is a move and not a click.
    h.Seconds(0.3f);
    h.Release();
    h.Frames(2);
    // The journal is not cleared in between, so this 1 is still the first tap.
    EXPECT_EQ(got.clicks.size(), 1u);
    EXPECT_TRUE(got.moves.empty());
    EXPECT_FALSE(d.IsProcessing()) << "ready for the next gesture";
}

TEST_F(GestureFixture, APressInTheFrameAfterAReleaseStartsANewGesture) {
    Detector();
    h.Tap({300, 400});
    // No frame is run between the tap and this press, so the detector has to close the first
    // gesture while the same id is already down again.
    h.Press({900, 400});  // the same finger id, at once
    EXPECT_EQ(got.clicks, (std::vector<Vector2>{{300, 400}})) << "the first tap is a click of its own";
    h.Release();
    h.Frames(2);
    EXPECT_EQ(got.clicks, (std::vector<Vector2>{{300, 400}, {900, 400}}));
}

TEST_F(GestureFixture, AHeldFingerReportsOnlyTheFramesItMoved) {
    Detector();
    h.Press({300, 400});
    h.Seconds(0.3f);
    EXPECT_EQ(EventCount(), 0) << "no event until the finger moves";
    h.MoveTo({320, 400});
    // Three still frames must add nothing; the list below holds one entry per MoveTo, each with
    // the finger's absolute place.
    h.Frames(3);  // still
    h.MoveTo({340, 410});
    h.Release();
    h.Frames(2);
    EXPECT_EQ(got.moves, (std::vector<Vector2>{{320, 400}, {340, 410}}));
    EXPECT_TRUE(got.clicks.empty());
}

TEST_F(GestureFixture, AMoveBelowMoveThresholdIsNotReported) {
    // The distance is measured from the press or the last reported place, not from the frame
    // before. The step from 330 to 360 is only 30, yet it is reported because 360 lies 60 from the
    // press at 300. From 360 to 400 is 40, below 50, so nothing follows.
    Detector(50);
    h.Press({300, 400});
    h.Seconds(0.3f);
    h.MoveTo({330, 400});  // 30 from the press
    EXPECT_TRUE(got.moves.empty());
    h.MoveTo({360, 400});  // 60 from the press: reported, and the new reference
    h.MoveTo({400, 400});  // 40 from there
    h.Release();
    h.Frames(2);
    EXPECT_EQ(got.moves, (std::vector<Vector2>{{360, 400}}));
}

TEST_F(GestureFixture, TwoFingersPinchOrTurnPastTheirThresholds) {
    struct Case {
        const char* name;
        Vector2 a0, b0, a1, b1;
        std::vector<float> pinches;
        std::vector<float> turns;
    };
    const Vector2 c = centre;
    // The cases place the pinch threshold between 20 and 30 pixels and the turn threshold between
    // half a degree and one. In the third case the distance grows from 300 to 320, too little for
    // a pinch, so only the turn of 1 degree comes through.
    const std::vector<Case> cases = {
        {"out by 30", {600, 1000}, {900, 1000}, {585, 1000}, {915, 1000}, {30}, {}},
        {"in by 30", {600, 1000}, {900, 1000}, {615, 1000}, {885, 1000}, {-30}, {}},
        {"20 apart and 1 degree: a turn", c, Around(c, 300, 0), c, Around(c, 320, 1), {}, {1.5707964f}},
        {"20 apart, unturned: below both thresholds", {600, 1000}, {900, 1000}, {590, 1000}, {910, 1000}, {}, {}},
        {"0.5 degree: below the turn threshold", c, Around(c, 300, 0), c, Around(c, 300, 0.5f), {}, {}},
    };
    Detector();
    for (const auto& k : cases) {
        // One detector serves all cases, so the journal is emptied before each.
        got = {};
        TwoFingers(k.a0, k.b0, k.a1, k.b1);
        // The sizes are asserted first because the loop below indexes got by the length of the
        // expected list.
        ASSERT_EQ(got.pinches.size(), k.pinches.size()) << k.name;
        for (size_t i = 0; i < k.pinches.size(); ++i) EXPECT_NEAR(got.pinches[i], k.pinches[i], 0.05f) << k.name;
        ASSERT_EQ(got.turns.size(), k.turns.size()) << k.name;
        for (size_t i = 0; i < k.turns.size(); ++i) EXPECT_NEAR(got.turns[i], k.turns[i], 0.01f) << k.name;
        // Begin and end are raised once per gesture even when neither threshold is passed.
        EXPECT_EQ(got.begun, 1) << k.name;
        EXPECT_EQ(got.ended, 1) << k.name;
        EXPECT_TRUE(got.clicks.empty()) << k.name;
    }
}

TEST_F(GestureFixture, LiftingOneOfTwoFingersKeepsThePinchUntilTheLast) {
    Detector();
    // The fingers are driven through the input directly so that each can be lifted in a frame of
    // its own.
    h.world().input.PointerDown(0, {600, 1000});
    h.world().input.PointerDown(1, {900, 1000});
    h.Frames(1);
    h.world().input.PointerUp(1, {900, 1000});
    h.Frames(3);
    // Dropping to one finger neither ends the gesture nor starts a second one, which is why begun
    // is still 1 at the end.
    EXPECT_EQ(got.ended, 0);
    EXPECT_TRUE(got.moves.empty()) << "the gesture stays a two-finger one";
    h.world().input.PointerUp(0, {600, 1000});
    h.Frames(3);
    EXPECT_EQ(got.begun, 1);
    EXPECT_EQ(got.ended, 1);
}

TEST_F(GestureFixture, TheMouseWheelAndRightDragPlayThePinchAndTheTurn) {
    Detector();
    h.world().input.Wheel(1, centre);
    h.Frames(2);
    ASSERT_EQ(got.pinches.size(), 1u);
    EXPECT_NEAR(got.pinches[0], Input::kSpreadPerNotch, 0.01f);
    h.Frames(Input::kWheelIdleFrames + 3);
    EXPECT_EQ(got.ended, 1) << "the stand-in fingers lift once the wheel is still";

    got = {};
    h.world().input.SecondaryDown(centre);
    // The frame between the press and the move gives the turn its starting angle.
    h.Frames(1);
    h.world().input.SecondaryMove(centre + Vector2{10, 0});
    h.Frames(1);
    h.world().input.SecondaryUp(centre + Vector2{10, 0});
    h.Frames(3);
    ASSERT_EQ(got.turns.size(), 1u);
    EXPECT_NEAR(got.turns[0], -10 * Input::kTurnDegreesPerPixel * 1.5707964f, 0.01f) << "a drag to the right turns clockwise";
    EXPECT_EQ(got.ended, 1);
}

// --- layers

struct LayerFixture : GestureFixture {
    // A 400 x 300 layer in a 1000 x 800 area at the canvas centre.
    RectTransform& area = UI::CreateRect(root, "Area", {0.5f, 0.5f}, {0, 0}, {1000, 800});
    // The layer's local position is counted from the centre of the area, so it starts at (0, 0).
    RectTransform& layer = UI::CreateRect(area.GetGameObject(), "Layer", {0.5f, 0.5f}, {0, 0}, {400, 300});
    // Sits 800 above the centre and is 200 high, so its lower edge at 700 is clear of the area,
    // which ends at 400. A press on it cannot touch the layer.
    RectTransform& other = UI::CreateRect(root, "Other", {0.5f, 0.5f}, {0, 800}, {300, 200});
    LayerFixture() {
        UI::AddImage(layer);
        UI::AddImage(other);
    }
};

TEST_F(LayerFixture, ASelectedLayerFollowsTheFingerButStaysInItsArea) {
    MobileInputDetector& d = Detector();
    auto& controller = layer.GetGameObject().AddComponentWith<Rovanter::LayerController>(
        [&](Rovanter::LayerController& c) { c.CanvasTransform = area; });
    // The controller does not read moves itself. The detector reports them for the whole screen,
    // and the controller acts on them only while its own layer is selected.
    d.OnMove.AddListener(&controller, &Rovanter::LayerController::OnMove);
    h.Press(centre);
    EXPECT_TRUE(controller.IsSelected());
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Selected"));
    // Lets the click time pass, so that the detector reports the next movement.
    h.Seconds(0.3f);
    h.MoveTo(centre + Vector2{150, 100});
    EXPECT_EQ(layer.localPosition(), (Vector2{150, 100}));
    h.MoveTo(centre + Vector2{3000, -3000});
    // Half of 1000 by 800 is 500 by 400, so 3000 becomes 500 and -3000 becomes -400. The limit
    // holds for the layer's centre; its edges may reach beyond the area.
    EXPECT_EQ(layer.localPosition(), (Vector2{500, -400})) << "clamped to half the area's size";
    h.Release();
    h.Frames(2);
    EXPECT_FALSE(controller.IsSelected());
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Not Selected"));
}

TEST_F(LayerFixture, APressOnAnotherObjectLeavesTheLayerDeaf) {
    MobileInputDetector& d = Detector();
    auto& controller = layer.GetGameObject().AddComponentWith<Rovanter::LayerController>(
        [&](Rovanter::LayerController& c) { c.CanvasTransform = area; });
    d.OnMove.AddListener(&controller, &Rovanter::LayerController::OnMove);
    d.OnPinch.AddListener(&controller, &Rovanter::LayerController::OnPinch);
    d.OnTurn.AddListener(&controller, &Rovanter::LayerController::OnTurn);
    const Vector2 onOther = *h.ScreenPoint(other.GetGameObject());
    h.Press(onOther);
    h.Seconds(0.3f);
    h.MoveTo(onOther + Vector2{100, 0});
    h.Release();
    h.Frames(2);
    // The fingers part from 200 to 300 pixels, well past the pinch threshold, so only the missing
    // selection keeps the layer's scale at 1.
    TwoFingers(onOther - Vector2{100, 0}, onOther + Vector2{100, 0}, onOther - Vector2{150, 0}, onOther + Vector2{150, 0});
    EXPECT_FALSE(controller.IsSelected());
    EXPECT_EQ(layer.localPosition(), (Vector2{0, 0}));
    EXPECT_EQ(layer.localScale.x, 1);
    // Without this check the test would also pass if no gesture had reached the detector at all.
    EXPECT_FALSE(got.moves.empty()) << "the detector did see the gestures";
}

TEST_F(LayerFixture, PinchesScaleASelectedLayerWithinItsLimits) {
    MobileInputDetector& d = Detector();
    auto& controller = layer.GetGameObject().AddComponentWith<Rovanter::LayerController>([&](Rovanter::LayerController& c) {
        c.CanvasTransform = area;
        c.ZoomFactor = 1;  // one frame of a 60-pixel pinch adds 1 at 60 frames per second
    });
    d.OnPinch.AddListener(&controller, &Rovanter::LayerController::OnPinch);
    std::vector<Vector2> a, b;
    // Each step moves both fingers by 30, so the distance grows by 60 a frame, from 200 to 500.
    // Five such frames would add 5 to the scale, and MaxScale has to stop it.
    for (int i = 0; i < 6; ++i) {
        a.push_back(centre - Vector2{100.0f + 30.0f * static_cast<float>(i), 0});
        b.push_back(centre + Vector2{100.0f + 30.0f * static_cast<float>(i), 0});
    }
    h.MultiDrag({a, b});
    EXPECT_FLOAT_EQ(layer.localScale.x, controller.MaxScale);
    EXPECT_FLOAT_EQ(layer.localScale.y, controller.MaxScale);
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "PinchValue: 60"));
    h.Frames(2);
    // The way back starts 250 from the centre, outside the layer's original half width of 200. The
    // fingers land on it only because it is still enlarged.
    h.MultiDrag({{a.rbegin(), a.rend()}, {b.rbegin(), b.rend()}});
    EXPECT_FLOAT_EQ(layer.localScale.x, controller.MinScale);
}

TEST_F(LayerFixture, AMovementControllerDragsItsLayerOnlyInsideTheRoot) {
    // This controller follows the fingers by itself; no detector is needed.
    auto& controller = layer.GetGameObject().AddComponent<LayerMovementController>();
    h.Frames(1);
    // Pressed 50 to the right of the layer's centre: the layer keeps that offset under the finger.
    h.Drag(centre + Vector2{50, 0}, centre + Vector2{250, 100}, 4);
    // The finger ends 250 to the right of the centre, and less the 50 it was grabbed at this
    // leaves 200.
    EXPECT_EQ(layer.localPosition(), (Vector2{200, 100}));
    h.Frames(1);
    EXPECT_FALSE(controller.IsProcessing());
    // The layer has moved, so its screen point is asked for again. The finger takes it at the
    // centre this time, with no offset, and goes far off the screen; half of 1536 by 2048 is the
    // limit.
    h.Drag(*h.ScreenPoint(layer.GetGameObject()), {5000, -5000}, 4);
    EXPECT_EQ(layer.localPosition(), (Vector2{768, -1024})) << "half the root canvas's size";
}

TEST_F(LayerFixture, AMovementControllerLetsGoWhenItsFingersAreLifted) {
    layer.GetGameObject().AddComponent<LayerMovementController>();
    h.Frames(1);
    // No frames are run after the fingers lift. An id remembered from this pinch would match the
    // press below and pull the layer along.
    h.MultiDrag({{centre - Vector2{100, 0}, centre - Vector2{150, 0}}, {centre + Vector2{100, 0}, centre + Vector2{150, 0}}});
    // A press elsewhere in the very next frame, with the first finger's id, must not drag the layer.
    const Vector2 elsewhere = *h.ScreenPoint(other.GetGameObject());
    h.Drag(elsewhere, elsewhere + Vector2{200, 0}, 4);
    EXPECT_EQ(layer.localPosition(), (Vector2{0, 0}));
}

TEST_F(LayerFixture, AMovementControllerZoomsOrTurnsWithTwoFingers) {
    auto& controller = layer.GetGameObject().AddComponent<LayerMovementController>();
    h.Frames(1);
    // The distance grows from 200 to 300, so the scale gains 100 * 0.001 = 0.1.
    TwoFingers(centre - Vector2{100, 0}, centre + Vector2{100, 0}, centre - Vector2{150, 0}, centre + Vector2{150, 0});
    EXPECT_NEAR(layer.localScale.x, 1.1f, 1e-4f) << "100 pixels wider at 0.001 per pixel";
    EXPECT_EQ(layer.localRotationZ, 0);

    // Without zoom, the same kind of pinch (with a turn) turns the layer instead.
    controller.SetLayerMovement(true, true, false);
    TwoFingers(centre, Around(centre, 150, 0), centre, Around(centre, 250, 5));
    EXPECT_NEAR(layer.localScale.x, 1.1f, 1e-4f);
    EXPECT_NEAR(layer.localRotationZ, 5 * 1.5707964f, 0.01f);
}

TEST_F(LayerFixture, OnADesktopTheWheelZoomsAndTheRightDragTurnsALayer) {
    auto& controller = layer.GetGameObject().AddComponent<LayerMovementController>();
    h.Frames(1);
    h.world().input.Wheel(2, centre);
    h.Frames(Input::kWheelIdleFrames + 3);
    EXPECT_NEAR(layer.localScale.x, 1 + 2 * Input::kSpreadPerNotch * LayerMovementController::kZoomPerPixel, 1e-4f);
    EXPECT_FALSE(controller.IsProcessing()) << "the stand-in fingers were lifted";

    h.world().input.SecondaryDown(centre);
    h.Frames(1);
    h.world().input.SecondaryMove(centre - Vector2{20, 0});
    h.Frames(1);
    h.world().input.SecondaryUp(centre - Vector2{20, 0});
    h.Frames(2);
    EXPECT_NEAR(layer.localRotationZ, 20 * Input::kTurnDegreesPerPixel * 1.5707964f, 0.01f) << "a drag to the left turns it counter-clockwise";
    // The 1.08 comes from the wheel: two notches of 40 pixels at 0.001 per pixel.
    EXPECT_NEAR(layer.localScale.x, 1.08f, 1e-4f) << "turning does not zoom";
}

// --- zoomable images

struct ZoomFixture : GestureFixture {
    RectTransform& picture = UI::CreateRect(root, "Picture", {0.5f, 0.5f}, {0, 0}, {800, 600});
    UIZoomImage* zoom = nullptr;
    ZoomFixture() {
        UI::AddImage(picture);
        zoom = &picture.GetGameObject().AddComponent<UIZoomImage>();
    }
    // Changes the distance between the fingers by step pixels in each frame, half on either side,
    // starting from 800, the picture's full width. A path of n moves needs n + 1 points, hence the
    // <= in the loop.
    void Pinch(float step, int frames) {
        std::vector<Vector2> a, b;
        for (int i = 0; i <= frames; ++i) {
            const float d = 400 + step * static_cast<float>(i) / 2;
            a.push_back(centre - Vector2{d, 0});
            b.push_back(centre + Vector2{d, 0});
        }
        h.MultiDrag({a, b});
        h.Frames(1);
    }
};

TEST_F(ZoomFixture, PinchingKeepsTheImageBetweenItsInitialScaleAndMaxZoom) {
    // Four moves of 50 are 200 pixels, which adds 0.2 to the scale.
    Pinch(50, 4);
    EXPECT_NEAR(picture.localScale.x, 1.2f, 1e-4f);
    // The 600 pixels back would take off 0.6 and end at 0.6, so the lower limit applies.
    Pinch(-40, 15);
    EXPECT_FLOAT_EQ(picture.localScale.x, 1) << "never below the initial scale";
    EXPECT_FLOAT_EQ(picture.localScale.y, 1);
    // Each pinch of 300 pixels adds 0.3, so thirty of them carry the scale from 1 to 10.
    for (int i = 0; i < 30; ++i) Pinch(300, 1);  // far more than the wrist allows at once
    EXPECT_FLOAT_EQ(picture.localScale.x, 10) << "never beyond maxZoom";
    EXPECT_EQ(picture.localPosition(), (Vector2{0, 0})) << "the image neither moves";
    EXPECT_EQ(picture.localRotationZ, 0) << "nor turns";
}

TEST_F(ZoomFixture, TheWheelZoomsUpToInitialScaleTimesMaxZoom) {
    h.world().input.Wheel(1, centre);
    h.Frames(Input::kWheelIdleFrames + 4);
    EXPECT_NEAR(picture.localScale.x, 1.1f, 1e-5f) << "one notch is one step; the stand-in fingers add nothing";
    h.world().input.Wheel(500, centre);
    h.Frames(1);
    EXPECT_FLOAT_EQ(picture.localScale.x, 10);
    h.world().input.Wheel(-500, centre);
    h.Frames(1);
    EXPECT_FLOAT_EQ(picture.localScale.x, 1);
    // The picture covers 368 to 1168 across and 724 to 1324 up, so this point is well outside it.
    h.world().input.Wheel(3, {50, 50});  // not over the image
    h.Frames(Input::kWheelIdleFrames + 2);
    EXPECT_FLOAT_EQ(picture.localScale.x, 1);
    // Each axis is limited on its own: 0.2 rises to 1, 50 drops to 10 and 3 is left alone.
    EXPECT_EQ(zoom->ClampDesiredScale({0.2f, 50, 3}), (Vector3{1, 10, 3}));
}

TEST_F(GestureFixture, AScrollViewImageGrowsItsSizeNotItsScale) {
    RectTransform& image = UI::CreateRect(root, "Image", {0.5f, 0.5f}, {0, 0}, {400, 200});
    Image& picture = UI::AddImage(image);
    auto& resize = root.AddComponentWith<Rovanter::ResizeScrollviewImage>([&](Rovanter::ResizeScrollviewImage& r) { r.ImageToZoom = picture; });
    h.Frames(1);
    // OnPinch multiplies by the frame time, so dividing by it here gives a step of exactly 0.25.
    // The width then grows from 400 to 500.
    resize.OnPinch(0.25f / h.frameSeconds);  // scaled by the last frame's length
    EXPECT_NEAR(resize.CurrentScale(), 1.25f, 1e-4f);
    EXPECT_NEAR(image.size().x, 500, 0.05f);
    EXPECT_EQ(image.localScale.x, 1);
    // Each call asks for a whole 1 more, so the upper limit of 1.5 is met at once; the loop after
    // it runs down to 0.5 in the same way.
    for (int i = 0; i < 5; ++i) resize.OnPinch(1 / h.frameSeconds);
    EXPECT_FLOAT_EQ(resize.CurrentScale(), 1.5f);
    for (int i = 0; i < 5; ++i) resize.OnPinch(-1 / h.frameSeconds);
    EXPECT_FLOAT_EQ(resize.CurrentScale(), 0.5f);
    EXPECT_NEAR(image.size().y, 100, 0.05f);
}

// --- swipes and cards

TEST(SwipeHandler, TheDominantAxisDecidesAndADiagonalIsVertical) {
    using D = Rovanter::SwipeHandler::DraggedDirection;
    // The longer of x and y picks the axis and its sign the direction. On the diagonal both are
    // 0.7071, and a tie goes to up or down.
    const std::vector<std::pair<Vector3, D>> cases = {
        {{1, 0.2f, 0}, D::Right}, {{-1, 0.2f, 0}, D::Left}, {{0.1f, 1, 0}, D::Up},
        {{0.1f, -1, 0}, D::Down}, {{0.7071f, 0.7071f, 0}, D::Up}, {{-0.7071f, -0.7071f, 0}, D::Down},
    };
    for (const auto& [drag, expected] : cases)
        EXPECT_EQ(Rovanter::SwipeHandler::GetDragDirection(drag), expected) << drag.x << "," << drag.y;
}

TEST_F(GestureFixture, ASwipeInEachDirectionRaisesItsOwnList) {
    RectTransform& card = UI::CreateRect(root, "Card", {0.5f, 0.5f}, {0, 0}, {600, 800});
    UI::AddImage(card);
    auto& swipe = card.GetGameObject().AddComponent<Rovanter::SwipeHandler>();
    std::vector<std::string> seen;
    swipe.onSwipeLeft.AddListener([&] { seen.push_back("left"); });
    swipe.onSwipeRight.AddListener([&] { seen.push_back("right"); });
    swipe.onSwipeUp.AddListener([&] { seen.push_back("up"); });
    swipe.onSwipeDown.AddListener([&] { seen.push_back("down"); });
    const std::vector<std::pair<Vector2, std::string>> cases = {
        {{-250, 30}, "left"}, {{250, -30}, "right"}, {{20, 300}, "up"}, {{-20, -300}, "down"}, {{200, 200}, "up"},
    };
    for (const auto& [drag, expected] : cases) {
        seen.clear();
        h.Drag(centre, centre + drag, 5);
        // Comparing the whole list also shows that a drag of five steps raises one swipe, not one
        // per step.
        EXPECT_EQ(seen, (std::vector<std::string>{expected})) << expected;
    }
    seen.clear();
    h.Tap(centre);
    EXPECT_TRUE(seen.empty()) << "a tap is not a swipe";
}

TEST_F(GestureFixture, ADraggedCardComesOnTopAndCanBePutBack) {
    std::vector<RectTransform*> cards;
    for (int i = 0; i < 3; ++i) {
        RectTransform& card = UI::CreateRect(root, "Card" + std::to_string(i), {0.5f, 0.5f}, {static_cast<float>(i) * 10, 0}, {500, 700});
        UI::AddImage(card);
        card.GetGameObject().AddComponent<Rovanter::StackableContent>();
        cards.push_back(&card);
    }
    h.Frames(1);
    GameObject& bottom = cards[0]->GetGameObject();
    // The place among the siblings is noted before the drag, as the reset has to bring back this
    // same index.
    const int index = bottom.SiblingIndex();
    // The bottom card sticks out on the left of the pile.
    h.Drag(centre + Vector2{-245, 0}, {300, 300}, 4);
    EXPECT_EQ(bottom.SiblingIndex(), root.ChildCount() - 1) << "drawn on top while dragged";
    // The card's own position jumps to the pointer; the 245 between its centre and the grabbed
    // point is not kept.
    EXPECT_EQ(cards[0]->position(), (Vector2{300, 300})) << "it follows the pointer";
    bottom.GetComponent<Rovanter::StackableContent>()->ResetPositionAndOrder();
    EXPECT_EQ(bottom.SiblingIndex(), index);
    EXPECT_EQ(cards[0]->anchoredPosition, (Vector2{0, 0}));
}

TEST_F(GestureFixture, ClickFeedbackAppearsAtThePointerAndRemovesItself) {
    // The template is a local object outside the scene. The displayer is given its address and
    // makes copies of it, so it must live until the last DisplayClick.
    GameObject feedback("Ripple");
    RectTransform& rt = feedback.AddComponent<RectTransform>();
    rt.sizeDelta = {80, 80};
    feedback.AddComponent<Orvik::Utility::MouseFeedback>();
    auto& displayer = root.AddComponent<Orvik::Utility::ClickDisplayer>();
    displayer.SetFeedback(&feedback);
    // The pointer stays down because DisplayClick takes the place from it.
    h.Press({200, 300});
    GameObject* copy = displayer.DisplayClick();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &root);
    EXPECT_EQ(copy->GetComponent<RectTransform>()->position(), (Vector2{200, 300}));
    // The Ref turns false once the object is gone, whereas the plain pointer would dangle.
    Ref<GameObject> alive = copy;
    copy->GetComponent<Orvik::Utility::MouseFeedback>()->DestroyFeedback();
    // DestroyFeedback only marks the copy. It goes at the end of the frame that Release runs.
    h.Release();
    EXPECT_FALSE(alive) << "gone at the end of the frame";
    h.Frames(1);
    EXPECT_EQ(displayer.DisplayClick(), nullptr) << "no pointer, no feedback";
}

}  // namespace
