// Tracking one image target in a 640 x 480 camera frame on one core. Goal: 30 frames a second,
// that is under 33 ms a frame, whether the target is in the frame (matching, fit and the second,
// unwarped look) or not (matching only).
#include <benchmark/benchmark.h>

#include "engine/vision/image_target_tracker.h"
#include "tests/engine/vision/synthetic_frames.h"

namespace {

using namespace Rovanter::Testing;

void Track(benchmark::State& state, bool withTarget) {
    Engine::Vision::LimitVisionThreads(1);
    const cv::Mat picture = DetailedPicture(400, 300, 11);
    const cv::Mat background = Background(640, 480, 5);
    Shot shot;
    shot.corners = {Engine::Vector2{200, 110}, {450, 130}, {520, 400}, {110, 380}};
    shot.blurSigma = 0.8;
    shot.noiseSigma = 4;
    const cv::Mat frame = withTarget ? Compose(background, picture, shot) : Degrade(background, 0.8, 4);
    Engine::Vision::ImageTargetTracker tracker;
    tracker.AddTarget("poster", View(picture));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tracker.Track(View(frame)));
    }
    if (withTarget && !tracker.State(0).found) state.SkipWithError("the target was not found");
}

void BM_TrackOneTarget640x480_InFrame(benchmark::State& state) { Track(state, true); }
void BM_TrackOneTarget640x480_NotInFrame(benchmark::State& state) { Track(state, false); }

BENCHMARK(BM_TrackOneTarget640x480_InFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackOneTarget640x480_NotInFrame)->Unit(benchmark::kMillisecond);

}  // namespace
