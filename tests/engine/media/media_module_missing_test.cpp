// This executable opens the media module from beside itself, where there is none: a player
// installed without it (or with one that will not load) plays on without video and image targets.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/media/camera_source.h"
#include "engine/media/video_decoder.h"
#include "engine/vision/image_target_tracker.h"
#include "test_clips.h"
#include "tests/support/temp_dir.h"

namespace Engine::Testing {
namespace {

TEST(WithoutTheMediaModule, VideosAndImageTargetsFailInWordsAndTheLogSaysWhyOnce) {
    LogCapture log;
    RovanterTest::TempDir dir;
    const auto clip = dir.Path() / "clip.mp4";
    ASSERT_TRUE(MakeClip(clip, {}));

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        EXPECT_EQ(VideoDecoder::Open(clip, &error), nullptr);
        EXPECT_NE(error.find("rovanter-media-codecs.so"), std::string::npos) << error;
    }
    // A video file standing in for the camera is a camera that does not start.
    FileCameraProvider camera(clip);
    ASSERT_EQ(camera.Devices().size(), 1u);
    const CameraOpenResult opened = camera.Open(camera.Devices()[0], 0, 0, 0);
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_EQ(opened.failure, CameraFailure::OpenFailed);

    Vision::LimitVisionThreads(1);
    Vision::ImageTargetTracker tracker;
    std::vector<std::uint8_t> picture(64 * 64 * 4, 200);
    EXPECT_EQ(tracker.AddTarget("poster", {picture.data(), 64, 64, 0, Vision::PixelView::Format::Rgba8}), -1);
    EXPECT_NE(tracker.LastError().find("poster"), std::string::npos) << tracker.LastError();
    EXPECT_EQ(tracker.TargetCount(), 0);
    EXPECT_TRUE(tracker.Track({picture.data(), 64, 64, 0, Vision::PixelView::Format::Rgba8}).empty());
    EXPECT_THROW(tracker.State(0), std::out_of_range);
    tracker.Reset();

    int said = 0;
    for (const std::string& line : log.Texts(LogLevel::Warning)) said += line.find("[Media]") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace Engine::Testing
