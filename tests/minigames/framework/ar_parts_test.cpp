// The small parts an AR scene binds: the flat character turned to the viewer, what happens at
// the end of the video on a target (an event, a won game with its reward popup, the way back to
// the first scene), each once per end, and the button that opens the target-video scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/harness.h"
#include "engine/core/log.h"
#include "minigames/framework/ar_look_at_camera.h"
#include "minigames/framework/ar_scene_parts.h"
#include "minigames/framework/ar_video_end.h"
#include "tests/engine/media/test_clips.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Engine;

// The camera around a character at the origin (and one not at the origin): in front of it on
// the -z side the character keeps its rotation; on its right it turns by -90, behind it by 180.
TEST(LookAtCamera, TurnsAboutTheVerticalAxisOnlyTowardsTheCamera) {
    struct Case {
        const char* name;
        Vector3 camera, object;
        float angle, yaw;
    } cases[] = {
        {"in_front", {0, 1.5f, -2}, {0, 0, 0}, -90, 0},
        {"right", {3, 0, 0}, {0, 0, 0}, 0, -90},
        {"behind", {0, 0, 5}, {0, 0, 0}, 90, -180},
        {"left", {-1, 0, 0}, {0, 0, 0}, 180, -270},
        {"diagonal_off_origin", {2, 9, 3}, {1, 0, 2}, 45, -135},
        {"height_ignored", {3, 100, 0}, {0, -4, 0}, 0, -90},
    };
    for (const Case& c : cases) {
        Harness h;
        h.world().CreateScene("ar");
        auto& look = h.world().CreateObject("character").AddComponentWith<LookAtCamera>([&](LookAtCamera& l) {
            l.arCamera = [&] { return c.camera; };
            l.position = c.object;
        });
        h.Frames(2);
        EXPECT_NEAR(look.m_angle, c.angle, 1e-3) << c.name;
        EXPECT_NEAR(look.yaw, c.yaw, 1e-3) << c.name;
    }
}

TEST(LookAtCamera, FollowsTheCameraFrameByFrame) {
    Harness h;
    h.world().CreateScene("ar");
    Vector3 camera{0, 0, -1};
    auto& look = h.world().CreateObject("character").AddComponentWith<LookAtCamera>([&](LookAtCamera& l) {
        l.arCamera = [&] { return camera; };
    });
    h.Frames(1);
    EXPECT_NEAR(look.yaw, 0, 1e-3);
    camera = {1, 0, 0};
    h.Frames(1);
    EXPECT_NEAR(look.yaw, -90, 1e-3);
}

struct VideoScene {
    RovanterTest::TempDir dir;
    Harness h;
    VideoPlayer* player = nullptr;

    // A clip of `frames` frames, or a file that cannot be played (its end is raised at once).
    explicit VideoScene(bool playable, bool playOnAwake = true) {
        h.world().CreateScene("ar");
        const auto clip = dir.Path() / "target.mp4";
        if (playable) {
            EXPECT_TRUE(Testing::MakeClip(clip, {"blue", 32, 32, 10, 5}));
        }
        player = &h.world().CreateObject("screen").AddComponentWith<VideoPlayer>([&](VideoPlayer& p) {
            p.url = clip;
            p.playOnAwake = playOnAwake;
        });
    }
};

TEST(VideoEnd, TheTargetVideosEndRaisesOnVideoEndedOncePerEnd) {
    for (bool playable : {true, false}) {
        VideoScene s(playable);
        int ended = 0;
        s.h.world()
            .CreateObject("controller")
            .AddComponentWith<CustomArTargetVideoController>([&](CustomArTargetVideoController& c) {
                c.VideoPlayer = *s.player;
                c.OnVideoEnded.AddListener([&] { ++ended; });
            });
        s.h.Frames(120);
        EXPECT_EQ(ended, 1) << (playable ? "clip" : "unplayable file");
    }
}

TEST(VideoEnd, AControllerWithoutListenersOrPlayerIsQuiet) {
    VideoScene s(false);
    s.h.world().CreateObject("controller").AddComponent<CustomArTargetVideoController>();
    s.h.world().CreateObject("other").AddComponentWith<CustomArTargetVideoController>(
        [&](CustomArTargetVideoController& c) { c.VideoPlayer = *s.player; });
    s.h.Frames(30);
    EXPECT_FALSE(s.h.log().ContainsSubstring("rror"));
}

TEST(VideoEnd, TheVideosEndCountsAsAWonGameOnce) {
    for (bool playable : {true, false}) {
        VideoScene s(playable);
        GameObject& popupObject = s.h.world().CreateObject("loot");
        auto& loot = popupObject.AddComponent<Orvik::Popups::LootDisplayer>();
        s.h.world().CreateObject("trigger").AddComponentWith<EndVideoTrigger>([&](EndVideoTrigger& t) {
            t.videoPlayer = *s.player;
            t.lootPopup = loot;
        });
        if (playable) {
            s.h.Frames(2);
            EXPECT_EQ(s.h.log().Count(LogLevel::Info, "GameEnded"), 0) << "before the end";
        }
        s.h.Frames(120);
        EXPECT_EQ(s.h.log().Count(LogLevel::Info, "GameEnded"), 1) << (playable ? "clip" : "unplayable file");
    }
}

struct BackToFirstCase {
    const char* name;
    bool playable, playOnAwake;
    bool goesBack;
};

class VideoControllerBack : public testing::TestWithParam<BackToFirstCase> {};

// Seen playing, then stopped: back to the first scene, once. A video that never plays (it
// cannot be decoded, or nothing starts it) never sends the player back.
TEST_P(VideoControllerBack, GoesToTheFirstSceneOnceAfterThePlayerStops) {
    const BackToFirstCase& c = GetParam();
    VideoScene s(c.playable, c.playOnAwake);
    RovanterTest::FakeScenarioContext context{s.dir.Path()};
    // No scene of that name is registered, so the scene stays and every request to leave it
    // is said in the log: a second request would show as a second line.
    auto history = std::make_shared<Rovanter::SceneHistory>();
    history->FirstScene = "Menu";
    s.h.world()
        .CreateObject("controller")
        .AddComponentWith<Orvik::Utility::VideoController>([&](Orvik::Utility::VideoController& v) {
            v.SceneHistory = history;
            v.videoPlayer = *s.player;
        });
    s.h.Frames(200);
    EXPECT_EQ(s.h.log().Count(LogLevel::Error, "[LoadScene] No scene named Menu"), c.goesBack ? 1 : 0)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(, VideoControllerBack,
                         testing::Values(BackToFirstCase{"plays_to_its_end", true, true, true},
                                         BackToFirstCase{"never_started", true, false, false},
                                         BackToFirstCase{"cannot_be_decoded", false, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LoadAR, OpensTheTargetVideoScene) {
    Harness h;
    h.world().CreateScene("menu");
    h.world().RegisterScene({"CustomTargetVideo", "Scenes/CustomTargetVideo.scene", nullptr});
    auto& load = h.world().CreateObject("button").AddComponent<LoadAR>();
    load.LoadARScene();
    h.Frames(1);
    EXPECT_EQ(h.world().ActiveSceneName(), "CustomTargetVideo");
}

TEST(ARController, TheEndOfTheInteractionFinishesTheSceneAndSaysSo) {
    Harness h;
    h.world().CreateScene("ar");
    auto& controller = h.world().CreateObject("controller").AddComponent<ARController>();
    int finished = 0;
    controller.OnSceneFinished.AddListener([&] { ++finished; });
    controller.OnInteractionFinished();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Show Reward window here"));
}

}  // namespace
