// The scan scene over a camera that films a picture: found while the tutorial is still open it
// waits for the game to start, then wins; a scene without a picture to look for tells the
// player and offers the pass.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/media/camera_service.h"
#include "media/scan_ar/descriptor.h"
#include "minigames/framework/ar_controller.h"
#include "minigames/framework/ar_session.h"
#include "minigames/framework/ar_solving.h"
#include "minigames/framework/my_image_tracker.h"
#include "tests/engine/vision/synthetic_frames.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::ARController;
using Orvik::MiniGames::GameState;
using RovanterTest::MakeAsset;

// The pixels are read as one block of four bytes each, so the matrix has to be continuous and have
// four 8-bit channels; a view into a larger picture would not do. The stream closes within its
// statement, so the file is complete when the path is returned.
std::string WritePng(const std::filesystem::path& path, const cv::Mat& rgba) {
    const auto png = Engine::EncodePNG(rgba.cols, rgba.rows, std::span<const std::uint8_t>(rgba.data, rgba.total() * 4));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path.string();
}

// Puts a filmed picture and a scene record together, so that a test decides separately what the
// camera sees and what the scan looks for.
struct ScanScene : RovanterTest::GameScene<ARController> {
    RovanterTest::TempDir dir;
    cv::Mat poster = Rovanter::Testing::DetailedPicture(400, 300, 11);

    // The camera films `frame`; the record names the poster as its target when `withTarget`.
    void Load(const cv::Mat& frame, bool withTarget) {
        // The camera has to be installed before the scene is loaded, so that the scan finds it
        // when it starts.
        Engine::CameraService::Install(h.world(), std::make_shared<Engine::FileCameraProvider>(WritePng(dir.Path() / "camera.png", frame)));
        Rovanter::Scene s;
        s.key = "scene-scan";
        if (withTarget) {
            auto target = MakeAsset("image-artarget", "/files/poster.png", "Image");
            // The picture to look for is read from this local file; the poster is written there as
            // it is, while the camera gets it placed in a larger frame.
            target.localPath = WritePng(dir.Path() / "poster.png", poster);
            s.assets.push_back(target);
        }
        GameScene::Load(Rovanter::ScanAr::Descriptor(), "ScanAR", s);
    }
    cv::Mat Filmed(const cv::Mat& picture) {
        // The corners make no rectangle: the top edge spans 300 pixels across and the bottom one
        // 280, so the poster looks tilted and the search has to cope with perspective.
        return Rovanter::Testing::Compose(Rovanter::Testing::Background(480, 640, 3), picture,
                                          {{Engine::Vector2{90, 200}, {390, 220}, {380, 440}, {100, 430}}, 0.8, 3});
    }
    // The session is dereferenced unchecked, so this may be called only once Load has brought up a
    // scene that has one.
    Orvik::AR::ArSession& Session() { return *h.world().FindObjectOfType<Orvik::AR::ArSession>(); }
};
struct ScanFixture : testing::Test, ScanScene {};

TEST_F(ScanFixture, FoundBeforeThePlayStartsItWinsAsSoonAsTheGameStarts) {
    Load(Filmed(poster), true);
    ASSERT_TRUE(Orvik::AR::WaitWhileFilming(h, [&] { return Session().AnyTargetFound(); }, 30));
    // Half a second more with the picture found gives a premature win the time to show.
    h.Seconds(0.5f);
    EXPECT_NE(game->State(), GameState::WIN) << "the tutorial is still open";
    const auto* frame = h.world().FindObjectOfType<Orvik::AR::MyImageTracker>()->ObjectToActivate.front().Get();
    EXPECT_TRUE(frame->ActiveSelf()) << "the picture is framed";
    // The tutorial's Play: the game starts and, the picture in sight, the scan ends at once.
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.tutorialPopup); }, 3));
    ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::WIN; }, 2));
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.winPopup); }, 3));
}

TEST_F(ScanFixture, AnotherPictureInFrontOfTheCameraWinsNothing) {
    // Same size, another seed: the picture differs from the poster in its detail alone.
    Load(Filmed(Rovanter::Testing::DetailedPicture(400, 300, 12)), true);
    Play();
    // Waits for at least one finished search. Without it the game could still be playing simply
    // because nothing had been looked at yet.
    ASSERT_TRUE(Orvik::AR::WaitWhileFilming(h, [&] { return Session().PicturesSearched() >= 1; }, 30));
    h.Seconds(2);
    EXPECT_EQ(game->State(), GameState::PLAY);
}

TEST_F(ScanFixture, ASceneWithNothingToLookForTellsThePlayerAndLetsThemPass) {
    // The camera does film the poster here, so the failure can come only from the record, which
    // names no target.
    Load(Filmed(poster), false);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateScanAR] scene \"scene-scan\": no picture to look for"));
    EXPECT_EQ(Session().CurrentMode(), Orvik::AR::ArSession::Mode::Failed);
    Play();
    // The button is looked up by its path in the scene, so renaming one of these objects breaks
    // the test.
    const auto* pass = h.Find("Canvas/CameraFailure/Pass");
    ASSERT_NE(pass, nullptr);
    ASSERT_TRUE(h.Tap(*pass));
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.passPopup); }, 3)) << "the pass popup offers the way on";
}

}  // namespace
