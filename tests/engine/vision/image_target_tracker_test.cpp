// The tracker against frames whose truth is known: a picture warped by chosen perspectives onto a
// background, blurred and noisy. Found targets must sit within kCornerTolerance pixels of the
// true corners (640 x 480 frames; 10 pixels for a frame both blurred by 1.8 pixels and noisy at
// 10 grey levels, where keypoints themselves wander); frames without the picture must never find
// it; one bad frame must not make a found target flicker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "engine/vision/image_target_tracker.h"
#include "tests/engine/vision/synthetic_frames.h"

namespace {

using Engine::Vector2;
using Engine::Vision::ImageTargetTracker;
using Engine::Vision::TargetEvent;
using Rovanter::Testing::Background;
using Rovanter::Testing::Compose;
using Rovanter::Testing::DetailedPicture;
using Rovanter::Testing::Shot;
using Rovanter::Testing::View;

constexpr float kCornerTolerance = 4.0f;  // pixels, at 640 x 480

// The corners of a w x h picture turned by `degrees` about its centre at (cx, cy), scaled by `s`.
std::array<Vector2, 4> Turned(float cx, float cy, float w, float h, float s, float degrees) {
    // Frame coordinates have y pointing down, so a positive angle turns the picture clockwise as
    // seen.
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), si = std::sin(a);
    std::array<Vector2, 4> out;
    // Top-left, top-right, bottom-right, bottom-left, the order Shot::corners uses. With centre
    // (320, 240), size 400 x 300, scale 0.9 and no turn, the first corner comes out at (140, 105).
    const Vector2 local[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (size_t i = 0; i < 4; ++i)
        out[i] = {cx + s * (local[i].x * c - local[i].y * si), cy + s * (local[i].x * si + local[i].y * c)};
    return out;
}

// Compares corners index by index, so a quad in the right place but with its corners labelled a
// half turn round counts as a large error. Taking the worst corner keeps three good ones from
// hiding a bad one.
float WorstCornerError(const std::array<Vector2, 4>& found, const std::array<Vector2, 4>& truth) {
    float worst = 0;
    for (size_t i = 0; i < 4; ++i) worst = std::max(worst, Vector2::Distance(found[i], truth[i]));
    return worst;
}

// Gives each test a fresh tracker that already knows one 400 x 300 poster. The pictures come from
// fixed seeds, so the frames built from them repeat between runs.
class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = DetailedPicture(400, 300, 11);
        background = Background(640, 480, 5);
        target = tracker.AddTarget("poster", View(picture));
        // The first target added gets index 0. A failed assertion here also keeps the test body
        // from running with a target that was refused.
        ASSERT_EQ(target, 0) << tracker.LastError();
    }
    cv::Mat picture, background;
    ImageTargetTracker tracker;
    int target = -1;
};

// The tolerance defaults to the common one; only the row that is both heavily blurred and noisy
// widens it.
struct ShotCase {
    const char* name;
    Shot shot;
    float tolerance = kCornerTolerance;
};

TEST_F(TrackerTest, FindsThePictureUnderKnownPerspectivesWithinTheCornerTolerance) {
    const ShotCase cases[] = {
        {"front, half size", {Turned(320, 240, 400, 300, 0.9f, 0), 0, 0}},
        {"turned a quarter", {Turned(330, 250, 400, 300, 0.8f, 25), 0.8, 4}},
        {"upside down", {Turned(320, 240, 400, 300, 0.85f, 180), 0.8, 4}},
        {"tilted away, top narrower", {{Vector2{220, 110}, {430, 120}, {560, 420}, {90, 400}}, 1.0, 5}},
        {"seen from the side", {{Vector2{150, 60}, {470, 140}, {470, 350}, {150, 430}}, 1.0, 5}},
        {"small and far", {Turned(400, 180, 400, 300, 0.5f, -10), 0.7, 4}},
        {"blurred and noisy", {Turned(300, 260, 400, 300, 0.9f, 8), 1.8, 10}, 10.0f},
        {"a corner off the frame", {Turned(470, 240, 400, 300, 1.0f, 5), 0.8, 4}},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the found state but keeps the target. Without it a target still found from the
        // previous shot would raise no new event, and the check for exactly one event would fail.
        tracker.Reset();
        const cv::Mat frame = Compose(background, picture, c.shot);
        const std::vector<TargetEvent> events = tracker.Track(View(frame));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0].found);
        ASSERT_TRUE(tracker.State(target).found);
        EXPECT_LE(WorstCornerError(tracker.State(target).corners, c.shot.corners), c.tolerance);
        // The homography itself carries the picture's inner points, not only its corners.
        const Vector2 centre = tracker.State(target).toFrame.Apply({200, 150});
        // The unit square's centre corresponds to pixel (200, 150) of the 400 x 300 picture. Under
        // perspective it is not the mean of the corners: in the shot tilted away it lies near y =
        // 206, while the corners average 262.5, so an affine answer would miss by far more than
        // the tolerance.
        const Vector2 truth = Engine::Homography::SquareToQuad(c.shot.corners)->Apply({0.5f, 0.5f});
        EXPECT_LE(Vector2::Distance(centre, truth), c.tolerance);
    }
}

TEST_F(TrackerTest, FramesWithoutThePictureNeverFindIt) {
    // Made by the same generator with another seed, so it has the same kinds of shapes and the
    // same dark border, and only the details differ.
    const cv::Mat other = DetailedPicture(400, 300, 12);  // as busy, but another poster
    std::vector<std::pair<std::string, cv::Mat>> frames;
    frames.emplace_back("the background alone", Rovanter::Testing::Degrade(background, 0.8, 5));
    frames.emplace_back("another busy poster", Compose(background, other, {Turned(320, 240, 400, 300, 0.9f, 0), 0.8, 5}));
    frames.emplace_back("another poster, tilted", Compose(background, other, {{Vector2{220, 110}, {430, 120}, {560, 420}, {90, 400}}, 1.0, 5}));
    cv::Mat noise(480, 640, CV_8UC4);
    // The upper bound is exclusive, so the bytes cover 0 to 255 in all four channels, alpha
    // included.
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
    frames.emplace_back("pure noise", noise);
    frames.emplace_back("a grey wall", cv::Mat(480, 640, CV_8UC4, cv::Scalar(128, 128, 128, 255)));
    for (const auto& [name, frame] : frames) {
        SCOPED_TRACE(name);
        // Repeated because the tracker carries state from frame to frame; it is not reset between
        // these frames either, so a find in one would also show in the state checked after it.
        for (int repeat = 0; repeat < 5; ++repeat) EXPECT_TRUE(tracker.Track(View(frame)).empty());
        EXPECT_FALSE(tracker.State(target).found);
    }
}

TEST_F(TrackerTest, OneMissedFrameKeepsTheTargetAtItsPlaceAndOnlyARunOfMissesLosesIt) {
    const Shot shot{Turned(320, 240, 400, 300, 0.9f, 10), 0.8, 4};
    // The blank frame is the same background with the same blur and noise, so the missing picture
    // is the only intended difference.
    const cv::Mat seen = Compose(background, picture, shot), blank = Rovanter::Testing::Degrade(background, 0.8, 4);
    ASSERT_EQ(tracker.Track(View(seen)).size(), 1u);
    const auto corners = tracker.State(target).corners;
    // Two misses (fewer than lostAfterMisses = 3): still found, where it was, no event.
    for (int miss = 0; miss < 2; ++miss) {
        EXPECT_TRUE(tracker.Track(View(blank)).empty());
        EXPECT_TRUE(tracker.State(target).found);
        // Exact equality is meant: a miss must leave the stored corners untouched, not estimate
        // them again.
        EXPECT_EQ(tracker.State(target).corners, corners);
    }
    // Seen again: the run of misses starts over.
    EXPECT_TRUE(tracker.Track(View(seen)).empty());
    // If the earlier two misses still counted, the first of these would be the third and would
    // already raise the lost event.
    for (int miss = 0; miss < 2; ++miss) EXPECT_TRUE(tracker.Track(View(blank)).empty());
    // The third miss in a row reaches the limit and reports the loss once, as an event with found
    // set to false.
    const std::vector<TargetEvent> lost = tracker.Track(View(blank));
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_FALSE(lost[0].found);
    EXPECT_FALSE(tracker.State(target).found);
    // And found again when it comes back.
    const std::vector<TargetEvent> back = tracker.Track(View(seen));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].found);
}

TEST_F(TrackerTest, OfTwoTargetsOnlyTheOneInTheFrameIsFound) {
    // A portrait picture, 300 wide and 400 high, so the sizes given to Turned below are swapped to
    // match.
    const cv::Mat second = DetailedPicture(300, 400, 23);
    const int other = tracker.AddTarget("map", View(second));
    ASSERT_EQ(other, 1) << tracker.LastError();
    const Shot shot{Turned(320, 240, 300, 400, 0.9f, -15), 0.8, 4};
    // The composed frame is a temporary that View only points into; it lives until the end of this
    // full expression, so Track can still read it. Storing the view for later use would leave it
    // dangling.
    const std::vector<TargetEvent> events = tracker.Track(View(Compose(background, second, shot)));
    ASSERT_EQ(events.size(), 1u);
    // Events name the target by the index AddTarget returned, which is how the two pictures are
    // told apart.
    EXPECT_EQ(events[0].target, other);
    EXPECT_FALSE(tracker.State(target).found);
    EXPECT_LE(WorstCornerError(tracker.State(other).corners, shot.corners), kCornerTolerance);
}

TEST_F(TrackerTest, PixelLayoutsOfTheSameFrameGiveTheSameAnswer) {
    const Shot shot{Turned(320, 240, 400, 300, 0.9f, 12), 0.8, 4};
    const cv::Mat rgba = Compose(background, picture, shot);
    cv::Mat gray, rgb, padded(480, 700, CV_8UC4, cv::Scalar::all(0));
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);
    // The region is a header onto padded's own memory. Size and type match the source, so copyTo
    // writes in place and the 60 columns on the right stay zero.
    rgba.copyTo(padded(cv::Rect(0, 0, 640, 480)));
    using Format = Engine::Vision::PixelView::Format;
    // The views borrow the matrices' pixels, so gray, rgb and padded must outlive them. The RGB
    // view passes a stride of 0 for rows packed at 640 * 3 = 1920 bytes; the padded one has 700 *
    // 4 = 2800 bytes a row, of which 2560 belong to the picture, so stepping by width would shear
    // the image.
    const Engine::Vision::PixelView views[] = {
        {gray.data, 640, 480, static_cast<int>(gray.step), Format::Gray8},
        {rgb.data, 640, 480, 0, Format::Rgb8},
        {padded.data, 640, 480, static_cast<int>(padded.step), Format::Rgba8},  // rows longer than the picture
    };
    for (const auto& view : views) {
        tracker.Reset();
        tracker.Track(view);
        ASSERT_TRUE(tracker.State(target).found);
        EXPECT_LE(WorstCornerError(tracker.State(target).corners, shot.corners), kCornerTolerance);
    }
}

TEST_F(TrackerTest, AWideFrameIsSearchedSmallerAndAnsweredInItsOwnPixels) {
    cv::Mat wide;
    cv::resize(background, wide, cv::Size(1280, 960));
    // Both the centre and the scale are doubled against the 640 x 480 shots, so the picture fills
    // the same share of the frame.
    const Shot shot{Turned(640, 480, 400, 300, 1.8f, 5), 1.0, 4};
    tracker.Track(View(Compose(wide, picture, shot)));
    ASSERT_TRUE(tracker.State(target).found);
    EXPECT_LE(WorstCornerError(tracker.State(target).corners, shot.corners), kCornerTolerance * 2);  // twice the pixels
}

TEST(TrackerInput, PicturesWithoutDetailAreRefusedAndBrokenFramesAreMisses) {
    ImageTargetTracker tracker;
    const cv::Mat flat(300, 400, CV_8UC4, cv::Scalar(200, 30, 30, 255));
    // A refused picture yields -1 and takes no index, which is why the poster added further down
    // still becomes target 0.
    EXPECT_EQ(tracker.AddTarget("flat", View(flat)), -1);
    EXPECT_NE(tracker.LastError().find("too little detail"), std::string::npos) << tracker.LastError();
    EXPECT_EQ(tracker.AddTarget("none", {}), -1);
    EXPECT_EQ(tracker.TargetCount(), 0);

    const cv::Mat picture = DetailedPicture(400, 300, 11);
    ASSERT_EQ(tracker.AddTarget("poster", View(picture)), 0);
    using Format = Engine::Vision::PixelView::Format;
    // Apart from the first, the views point at real pixels, so it is the sizes and the stride that
    // must be rejected. A 400 pixel RGBA row needs 1600 bytes, not 10.
    const Engine::Vision::PixelView broken[] = {
        {},                                              // no pixels at all
        {picture.data, 400, 300, 10, Format::Rgba8},     // rows shorter than the width says
        {picture.data, -5, 300, 0, Format::Rgba8},       // a negative size
        {picture.data, 20, 20, 0, Format::Rgba8},        // too small to hold a target
    };
    for (const auto& view : broken) {
        // A frame that cannot be used is answered like one without the target: no event, and the
        // target stays unfound.
        EXPECT_TRUE(tracker.Track(view).empty());
        EXPECT_FALSE(tracker.State(0).found);
    }
}

}  // namespace
