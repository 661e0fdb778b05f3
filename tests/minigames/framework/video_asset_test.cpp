/*
 * Plays a scenario's video asset in a bare world and counts how often its end is raised. Whether
 * the file is there, was never fetched or has vanished, the end must come exactly once, because a
 * scene waits for it. The return value tells a real playback from a skip.
 */
#include <gtest/gtest.h>

#include "content/video_player_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "minigames/framework/video_asset.h"
#include "tests/engine/media/test_clips.h"
#include "tests/support/temp_dir.h"

namespace {

Rovanter::Asset VideoAsset(const std::string& file) {
    Rovanter::Asset a;
    a.key = "video-intro";
    a.SetType("Video");
    // With an empty name the video pointer stays null, which stands for an asset that was never
    // downloaded. A name whose file is missing still gets an object.
    if (!file.empty()) a.asset.video = std::make_shared<Rovanter::VideoPlayerObject>(Rovanter::VideoPlayerObject{file});
    return a;
}

// A scenario's video plays from its cached file to its end; one without a file is said and
// skipped, its end raised so the scene does not wait for it.
TEST(VideoAsset, PlaysTheCachedFileOrSkipsWithItsEnd) {
    RovanterTest::TempDir dir;
    const auto clip = dir.Path() / "intro.mp4";
    ASSERT_TRUE(Engine::Testing::MakeClip(clip, {"blue", 32, 32, 10, 5}));
    struct Case {
        const char* name;
        std::string file;
        bool plays;
    } cases[] = {{"cached", clip.string(), true}, {"never_downloaded", "", false}, {"file_gone", (dir.Path() / "gone.mp4").string(), false}};
    for (const Case& c : cases) {
        Engine::LogCapture log;
        Engine::World world;
        world.CreateScene("video");
        int ends = 0;
        auto& player = world.CreateObject("screen").AddComponentWith<Engine::VideoPlayer>([&](Engine::VideoPlayer& p) {
            // With automatic play off, playback can only come from the call under test. The
            // listener is attached first, so an end raised inside that call is counted too.
            p.playOnAwake = false;
            p.loopPointReached.AddListener([&](Engine::VideoPlayer&) { ++ends; });
        });
        EXPECT_EQ(Rovanter::PlayVideoAsset(player, VideoAsset(c.file), "scene-intro"), c.plays) << c.name;
        // 60 steps of 1/30 s make two seconds, enough for the short clip to reach its end and for
        // a wrongly repeated end to show in the count.
        for (int i = 0; i < 60; ++i) world.Step(1.0f / 30);
        EXPECT_EQ(ends, 1) << c.name;
        if (c.plays) {
            EXPECT_EQ(player.frame(), 5) << c.name;
        }
        if (c.file.empty()) {
            EXPECT_TRUE(log.ContainsSubstring("scene \"scene-intro\", key \"video-intro\"")) << c.name;
        }
    }
}

}  // namespace
