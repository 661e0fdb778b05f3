/*
 * Plays short generated clips in a World that is stepped by hand, so playback advances by the step
 * lengths and no test sleeps. AddPlayer attaches listeners that count ends and errors in a Played,
 * and the tests compare those counts with the player's state after a known stretch of time.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/video_player.h"
#include "test_clips.h"
#include "tests/support/temp_dir.h"

namespace Engine::Testing {
namespace {

struct Played {
    int ends = 0, errors = 0;
};

// The listeners are attached while the component is being set up, before any step, so an error
// raised on the first step is counted. They keep a reference to seen, which must therefore outlive
// the stepping.
VideoPlayer& AddPlayer(World& world, const std::filesystem::path& file, bool loop, Played& seen) {
    if (!world.ActiveScene()) world.CreateScene("video");
    GameObject& object = world.CreateObject("screen");
    return object.AddComponentWith<VideoPlayer>([&](VideoPlayer& p) {
        p.url = file;
        p.isLooping = loop;
        p.loopPointReached.AddListener([&seen](VideoPlayer&) { ++seen.ends; });
        p.errorReceived.AddListener([&seen](VideoPlayer&, const std::string&) { ++seen.errors; });
    });
}

// Steps are whole, so the last may run slightly past the end: 0.5 seconds at the default length is
// 15 steps.
void StepSeconds(World& world, double seconds, float frame = 1.0f / 30) {
    for (double t = 0; t < seconds; t += frame) world.Step(frame);
}

TEST(VideoPlayer, PlaysEveryFrameThenRaisesItsEndOnce) {
    RovanterTest::TempDir dir;
    const auto file = dir.Path() / "clip.mp4";
    ASSERT_TRUE(MakeClip(file, {"red", 64, 48, 10, 12}));
    World world;
    Played seen;
    VideoPlayer& player = AddPlayer(world, file, false, seen);
    world.Step(1.0f / 30);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.texture()->Width(), 64);
    EXPECT_NEAR(player.texture()->GetPixel(32, 24).r, 1.0f, 0.05f);
    StepSeconds(world, 0.5);
    EXPECT_TRUE(player.isPlaying());
    // About 0.53 of the clip's 1.2 seconds have been stepped by now.
    EXPECT_LT(player.frame(), 12);
    EXPECT_EQ(seen.ends, 0);
    // Runs more than a second past the end, so that an end raised repeatedly would show in the
    // count.
    StepSeconds(world, 2.0);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.frame(), 12);
    EXPECT_EQ(seen.ends, 1);
    EXPECT_EQ(seen.errors, 0);
}

TEST(VideoPlayer, PauseHoldsThePictureAndLoopingRaisesTheEndEachTime) {
    RovanterTest::TempDir dir;
    const auto file = dir.Path() / "clip.mp4";
    ASSERT_TRUE(MakeClip(file, {"blue", 32, 32, 10, 5}));
    World world;
    Played seen;
    VideoPlayer& player = AddPlayer(world, file, true, seen);
    StepSeconds(world, 0.2);
    player.Pause();
    const auto shown = player.frame();
    const double at = player.time();
    // Long enough for six passes of the half-second clip, had the pause not held the clock.
    StepSeconds(world, 3);
    EXPECT_EQ(player.frame(), shown);
    EXPECT_EQ(player.time(), at);
    player.Play();
    StepSeconds(world, 1.6);  // the rest of the first pass and two more passes of half a second
    EXPECT_TRUE(player.isPlaying());
    // Some 1.8 seconds of play put ends near 0.5, 1.0 and 1.5; the lower bound allows for time
    // lost at starting and looping.
    EXPECT_GE(seen.ends, 2);
    EXPECT_LE(seen.ends, 3);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0);
    // Frames are counted from 1, so a stopped player is back on its first picture.
    EXPECT_EQ(player.frame(), 1);
}

// A video that cannot play must not hold up whatever waits for its end.
TEST(VideoPlayer, AVideoThatFailsIsLoggedAndSkipped) {
    RovanterTest::TempDir dir;
    std::ofstream(dir.Path() / "broken.mp4") << "garbage";
    for (const auto& file : {dir.Path() / "broken.mp4", dir.Path() / "absent.mp4"}) {
        LogCapture log;
        World world;
        Played seen;
        VideoPlayer& player = AddPlayer(world, file, false, seen);
        world.Step(1.0f / 30);
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(seen.errors, 1);
        EXPECT_EQ(seen.ends, 1);
        EXPECT_TRUE(log.ContainsSubstring("[VideoPlayer] cannot play " + file.filename().string())) << file;
        // Asking again does not raise the end again.
        player.Play();
        StepSeconds(world, 0.5);
        EXPECT_EQ(seen.ends, 1);
    }
}

}  // namespace
}  // namespace Engine::Testing
