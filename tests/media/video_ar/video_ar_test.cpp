// The video on a target: its configuration step (the wrong kind, no "Video" asset), and the clip
// played on the picture: paused while the picture is out of sight, on to its end, then the
// continue button, which wins. The picture is the preview's (no camera): found at once.
#include <gtest/gtest.h>

#include "media/video_ar/descriptor.h"
#include "media/video_ar/video_ar_game.h"
#include "minigames/framework/ar_session.h"
#include "tests/support/game_scene.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::VideoAR;
using RovanterTest::MakeAsset;

struct VideoScene : RovanterTest::GameScene<VideoAR> {
    void Load(bool withVideo) {
        Rovanter::Scene s;
        s.key = "scene-film";
        s.assets.push_back(MakeAsset("text-notvideo", "Un texte", "Text"));
        if (withVideo) {
            auto video = MakeAsset("video-phare", "/files/ar/clip.mp4", "Video");
            video.localPath = "demo/files/ar/clip.mp4";  // four seconds, committed with the demo
            s.assets.push_back(video);
        }
        GameScene::Load(Rovanter::VideoAr::Descriptor(), "VideoAR", s);
    }
};
struct VideoFixture : testing::Test, VideoScene {};

TEST_F(VideoFixture, WithoutAVideoAssetTheStepSaysSoAndTheSceneStillEnds) {
    Load(false);
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Warning, "[ScenarioUpdater] [UpdateVideoAR] Video not found from JSon data."));
    Play();
    ASSERT_TRUE(h.Until([&] { return game->buttonContinue->ActiveSelf(); }, 2)) << "nothing to watch: the way on at once";
}

TEST_F(VideoFixture, TheClipPlaysOnThePicturePausesOutOfSightAndItsEndLeadsOn) {
    Load(true);
    EXPECT_EQ(game->m_scene.key, "scene-film");
    EXPECT_EQ(game->videoPlayer->url, "demo/files/ar/clip.mp4");
    Play();
    ASSERT_TRUE(h.Until([&] { return game->videoPlayer->isPlaying(); }, 2));
    h.Seconds(1);
    EXPECT_EQ(game->screen->texture, game->videoPlayer->texture()) << "the clip is what the picture shows";
    // The picture goes out of sight: the clip waits where it was.
    auto& session = *h.world().FindObjectOfType<Orvik::AR::ArSession>();
    session.onTargetLost.Invoke(0);
    h.Frames(1);
    const double at = game->videoPlayer->time();
    h.Seconds(1);
    EXPECT_FALSE(game->videoPlayer->isPlaying());
    EXPECT_DOUBLE_EQ(game->videoPlayer->time(), at);
    EXPECT_FALSE(game->buttonContinue->ActiveSelf());
    session.onTargetFound.Invoke(0);
    ASSERT_TRUE(h.Until([&] { return game->buttonContinue->ActiveSelf(); }, 6)) << "the clip ran to its end";
    EXPECT_GT(game->videoPlayer->time(), at);
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Info, "Video ended"));
    ASSERT_TRUE(h.Tap(*game->buttonContinue));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(VideoFixture, AnotherGameIsRefusedByTheStep) {
    Load(true);
    struct NotThis : Engine::Cloneable<NotThis, Orvik::MiniGames::MiniGame> {};
    updater->game = h.world().CreateObject("other").AddComponent<NotThis>();
    Rovanter::Scene s;
    s.type = "VideoAR";
    updater->LaunchScene(s, {});
    EXPECT_TRUE(h.log().ContainsSubstring("[ScenarioUpdater] assigned game is not of type \"VideoAR\". Can not update game from JSon data."));
}

}  // namespace
