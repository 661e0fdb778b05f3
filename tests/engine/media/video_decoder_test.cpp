/*
 * Decodes clips whose content is known beforehand, since each is made on the spot by the ffmpeg
 * tool from a recipe. Frames are pulled until none is left, and their count, times, size and
 * centre pixel are held against that recipe; other tests open files that are no video, too large,
 * damaged or silent. ffmpeg must be on the PATH, or the tests stop at MakeClip.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/media/video_decoder.h"
#include "test_clips.h"
#include "tests/support/temp_dir.h"

namespace Engine::Testing {
namespace {

struct ColourCase {
    const char* name;
    ClipRecipe clip;
    std::uint8_t r, g, b;
};

class VideoDecoding : public ::testing::TestWithParam<ColourCase> {};

// Every frame of the clip comes out, in order, at its size and in its colour: a clip whose width
// is no multiple of 16 catches a wrong row stride, a coloured one a wrong channel order.
TEST_P(VideoDecoding, DecodesEveryFrameInOrderWithItsColour) {
    const ColourCase& c = GetParam();
    RovanterTest::TempDir dir;
    const auto file = dir.Path() / "clip.mp4";
    ASSERT_TRUE(MakeClip(file, c.clip));
    std::string error;
    auto decoder = VideoDecoder::Open(file, &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->Width(), c.clip.width);
    EXPECT_EQ(decoder->Height(), c.clip.height);
    EXPECT_NEAR(decoder->FrameRate(), c.clip.fps, 0.01);

    VideoFrame frame;
    int count = 0;
    // Below zero, so that the first frame, at time 0, passes the strict comparison in the loop.
    double last = -1;
    while (decoder->NextFrame(frame)) {
        // Rows must be packed: 34 by 18 pixels give 2448 bytes. A mismatch stops the test, because
        // the centre index below could then lie outside the buffer.
        ASSERT_EQ(frame.rgba.size(), static_cast<size_t>(c.clip.width * c.clip.height * 4));
        EXPECT_GT(frame.time, last);
        last = frame.time;
        const size_t centre = (static_cast<size_t>(c.clip.height / 2) * static_cast<size_t>(c.clip.width) +
                               static_cast<size_t>(c.clip.width / 2)) * 4;
        // The clip is lossy and stored as YUV, so colours come back close but not exact.
        EXPECT_NEAR(frame.rgba[centre], c.r, 12) << "frame " << count;
        EXPECT_NEAR(frame.rgba[centre + 1], c.g, 12) << "frame " << count;
        EXPECT_NEAR(frame.rgba[centre + 2], c.b, 12) << "frame " << count;
        EXPECT_EQ(frame.rgba[centre + 3], 255);
        ++count;
    }
    EXPECT_EQ(decoder->Error(), "");
    EXPECT_EQ(count, c.clip.frames);
    // The last of 12 frames at 10 per second is due at 1.1; without the cast, integer division
    // would make it 1.
    EXPECT_NEAR(last, (c.clip.frames - 1) / static_cast<double>(c.clip.fps), 1e-6);

    // Rewinding plays the same clip again from its first frame.
    ASSERT_TRUE(decoder->Rewind()) << decoder->Error();
    int again = 0;
    while (decoder->NextFrame(frame)) {
        if (again == 0) {
            EXPECT_NEAR(frame.time, 0, 1e-6);
        }
        ++again;
    }
    EXPECT_EQ(again, c.clip.frames);
}

// Full green is written in hex because ffmpeg's colour named green is the darker 0x008000.
INSTANTIATE_TEST_SUITE_P(Clips, VideoDecoding,
                         ::testing::Values(ColourCase{"red", {"red", 64, 48, 10, 12}, 255, 0, 0},
                                           ColourCase{"blue_narrow", {"blue", 34, 18, 25, 7}, 0, 0, 255},
                                           ColourCase{"green_one_frame", {"0x00FF00", 16, 16, 5, 1}, 0, 255, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(VideoDecoder, RefusesWhatIsNoPlayableVideo) {
    RovanterTest::TempDir dir;
    const auto text = dir.Path() / "notes.mp4";
    std::ofstream(text) << "not a video at all";
    const auto empty = dir.Path() / "empty.mp4";
    std::ofstream{empty};
    // Only the width exceeds the limit of 128 used below: one side too long is enough for a
    // refusal.
    ASSERT_TRUE(MakeClip(dir.Path() / "big.mp4", {"red", 256, 64, 10, 2}));
    struct Case {
        std::filesystem::path file;
        int maxSide;
        const char* says;
    } cases[] = {
        {dir.Path() / "missing.mp4", 4096, "missing.mp4"},
        {text, 4096, "notes.mp4"},
        {empty, 4096, "empty.mp4"},
        {dir.Path() / "big.mp4", 128, "larger than 128"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(VideoDecoder::Open(c.file, &error, c.maxSide)) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(VideoDecoder, ATruncatedClipEndsEarlyWithoutCrashing) {
    RovanterTest::TempDir dir;
    const auto file = dir.Path() / "clip.mp4";
    ASSERT_TRUE(MakeClip(file, {"red", 64, 48, 10, 30}));
    // The same bytes cut in half and with garbage in the middle of the data.
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto cut = dir.Path() / "cut.mp4";
    std::string half = bytes.substr(0, bytes.size() / 2);
    // A clip of 8000 bytes leaves a half of 4000, with bytes 2000 to 2199 overwritten; the second
    // bound keeps the loop inside a very short file.
    for (size_t i = half.size() / 2; i < half.size() / 2 + 200 && i < half.size(); ++i) half[i] = static_cast<char>(i * 37);
    std::ofstream(cut, std::ios::binary) << half;
    std::string error;
    auto decoder = VideoDecoder::Open(cut, &error);
    // Either outcome is accepted: ffmpeg by default writes the index of an mp4 after the data, so
    // the cut may remove what opening needs. A refusal must then carry a message.
    if (!decoder) {
        EXPECT_FALSE(error.empty());
        return;
    }
    VideoFrame frame;
    int count = 0;
    while (decoder->NextFrame(frame) && count < 100) ++count;
    EXPECT_LT(count, 30);
}

TEST(VideoDecoder, DecodesTheSoundTrackToItsLength) {
    RovanterTest::TempDir dir;
    const auto file = dir.Path() / "talk.mp4";
    // 20 frames at 10 per second last two seconds. The tone is made at 22050 samples per second
    // and asked for at 44100, so without resampling the length below would come out near 1.0.
    ClipRecipe talk{"red", 32, 32, 10, 20};
    talk.sound = true;
    ASSERT_TRUE(MakeClip(file, talk));
    auto decoder = VideoDecoder::Open(file);
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(decoder->HasSound());
    std::string error;
    const auto samples = decoder->DecodeSound(44100, 60, &error);
    EXPECT_EQ(error, "");
    EXPECT_NEAR(static_cast<double>(samples.size()) / 44100, 2.0, 0.1);
    // Silence of the right length would pass the length check, so the loudest sample is looked at
    // too.
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.05f);
    // The cap holds however long the track is.
    EXPECT_LE(decoder->DecodeSound(44100, 0.5).size(), 22050u);

    ASSERT_TRUE(MakeClip(dir.Path() / "mute.mp4", {"red", 32, 32, 10, 5}));
    auto mute = VideoDecoder::Open(dir.Path() / "mute.mp4");
    ASSERT_TRUE(mute);
    EXPECT_FALSE(mute->HasSound());
    EXPECT_TRUE(mute->DecodeSound(44100, 60).empty());
}

}  // namespace
}  // namespace Engine::Testing
