// The AR scenes' shared parts driven as a scene would be: the target handler showing and hiding
// what hangs under a target, the one-time touch on a sprite, and the camera session finding a
// printed picture in a camera's pictures (a picture file as the camera), reporting it where the
// screen shows it, or saying in words that the camera let the scene down.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <opencv2/imgproc.hpp>

#include "engine/app/harness.h"
#include "engine/media/camera_service.h"
#include "engine/render/texture.h"
#include "engine/ui/factory.h"
#include "minigames/framework/ar_solving.h"
#include "minigames/framework/ar_view.h"
#include "minigames/framework/detect_click_on_sprite.h"
#include "narrative/localisation/content_manager.h"
#include "tests/engine/vision/synthetic_frames.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Engine;
using Orvik::AR::ArSession;
using Orvik::AR::MyImageTracker;

TexturePtr ToTexture(const cv::Mat& rgba) {
    auto t = std::make_shared<Texture>(rgba.cols, rgba.rows);
    auto pixels = t->MutablePixels();
    for (int y = 0; y < rgba.rows; ++y) std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba.cols * 4, rgba.ptr(y), static_cast<size_t>(rgba.cols) * 4);
    return t;
}

struct HandlerCase {
    const char* name;
    bool deactivateRenderers;
};

class TargetHandler : public testing::TestWithParam<HandlerCase> {};

TEST_P(TargetHandler, FoundShowsLostHidesAndFoundAgainShowsAgain) {
    Harness h;
    Scene& scene = h.world().CreateScene("ar");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    auto& session = canvas.GetGameObject().AddComponent<ArSession>();
    session.SetEnabled(false);  // the events are raised by hand here, as the camera would
    GameObject& trackerObject = UI::CreateFill(canvas.GetGameObject(), "Target").GetGameObject();
    GameObject& content = UI::CreateFill(trackerObject, "Content").GetGameObject();
    content.SetActive(false);
    // A picture below the handler that is not in its list, switched off by the author.
    Image& decoration = UI::AddImage(UI::CreateFill(trackerObject, "Decoration"));
    decoration.SetEnabled(false);
    auto& tracker = trackerObject.AddComponentWith<MyImageTracker>([&](MyImageTracker& t) {
        t.session = session;
        t.ObjectToActivate = {content};
        t.DeactivateRendererInChildren = GetParam().deactivateRenderers;
    });
    int found = 0, lost = 0;
    tracker.OnTargetFound.AddListener([&] { ++found; });
    tracker.OnTargetLost.AddListener([&] { ++lost; });
    h.Frames(1);

    session.onTargetFound.Invoke(1);  // another target: not this handler's
    EXPECT_FALSE(content.ActiveSelf());
    session.onTargetFound.Invoke(0);
    EXPECT_TRUE(content.ActiveSelf());
    EXPECT_EQ(decoration.IsEnabled(), GetParam().deactivateRenderers) << "renderers below follow only with the flag";
    session.onTargetLost.Invoke(0);
    EXPECT_FALSE(content.ActiveSelf());
    EXPECT_FALSE(decoration.IsEnabled());
    session.onTargetFound.Invoke(0);
    EXPECT_TRUE(content.ActiveSelf());
    EXPECT_EQ(found, 2);
    EXPECT_EQ(lost, 1);
    // Disabled, it no longer listens.
    tracker.SetEnabled(false);
    session.onTargetLost.Invoke(0);
    EXPECT_TRUE(content.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Renderers, TargetHandler,
                         testing::Values(HandlerCase{"ListedObjectsOnly", false}, HandlerCase{"RenderersBelowToo", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DetectClickOnSprite, OnlyClickableOnceRaisesItsEventOnce) {
    for (const bool once : {true, false}) {
        Harness h;
        Scene& scene = h.world().CreateScene("sprite");
        Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
        RectTransform& rect = UI::CreateRect(canvas.GetGameObject(), "Balloon", {0.5f, 0.5f}, {0, 0}, {400, 300});
        Image& image = UI::AddImage(rect);
        auto& click = rect.GetGameObject().AddComponent<Rovanter::DetectClickOnSprite>();
        click.OnlyClickableOnce = once;
        int clicks = 0;
        click.OnSpriteClicked.AddListener([&] { ++clicks; });
        h.Frames(1);
        for (int tap = 0; tap < 3; ++tap) {
            ASSERT_TRUE(h.Tap(rect.GetGameObject()));
            h.Frames(1);
        }
        EXPECT_EQ(clicks, once ? 1 : 3) << (once ? "once" : "every time");
        EXPECT_EQ(image.raycastTarget, !once);
    }
}

// A scene with the AR view and one target, over a camera of the test's choosing.
class ArSessionTest : public testing::Test {
protected:
    // `beforeFirstFrame` sees the scene before any frame: a camera may fail on the first one.
    void Build(std::shared_ptr<ICameraProvider> provider, const std::function<void()>& beforeFirstFrame = {}) {
        CameraService::Install(h.world(), std::move(provider));
        Scene& scene = h.world().CreateScene("ar");
        Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
        view = Orvik::AR::BuildArView(canvas.GetGameObject(), "Visez l'affiche");
        if (beforeFirstFrame) beforeFirstFrame();
        h.Frames(1);
    }
    // A camera that shows one picture: `frame` written as a PNG file.
    std::shared_ptr<ICameraProvider> PictureCamera(const cv::Mat& frame) {
        const auto png = EncodePNG(frame.cols, frame.rows, std::span<const std::uint8_t>(frame.data, frame.total() * 4));
        std::ofstream(dir.Path() / "camera.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return std::make_shared<FileCameraProvider>(dir.Path() / "camera.png");
    }
    bool Film(const std::function<bool()>& done) { return Orvik::AR::WaitWhileFilming(h, done, 30); }

    Harness h{1536, 2048};
    RovanterTest::TempDir dir;
    Orvik::AR::ArView view;
    cv::Mat poster = Rovanter::Testing::DetailedPicture(400, 300, 11);
};

TEST_F(ArSessionTest, APictureTheCameraSeesIsFoundWhereTheScreenShowsIt) {
    // Portrait camera pictures on a portrait screen: 480 x 640 shown at 3.2 screen units a pixel.
    Rovanter::Testing::Shot shot;
    shot.corners = {Vector2{90, 200}, {390, 220}, {380, 440}, {100, 430}};
    shot.blurSigma = 0.8;
    shot.noiseSigma = 3;
    Build(PictureCamera(Rovanter::Testing::Compose(Rovanter::Testing::Background(480, 640, 3), poster, shot)));
    ArSession& session = *view.session.Get();
    ASSERT_GE(session.AddTarget("poster", ToTexture(poster), "test"), 0);
    ASSERT_TRUE(Film([&] { return session.AnyTargetFound(); }));
    EXPECT_EQ(session.CurrentMode(), ArSession::Mode::Tracking);
    h.Frames(2);
    EXPECT_FALSE(view.session->hint->ActiveSelf()) << "the hint goes once the picture is seen";
    for (size_t i = 0; i < 4; ++i) {
        // The camera picture's local space: origin at the screen's centre, y up.
        const Vector2 expected{(shot.corners[i].x - 240) * 3.2f, (320 - shot.corners[i].y) * 3.2f};
        EXPECT_LE(Vector2::Distance(session.Target(0).corners[i], expected), 4 * 3.2f) << "corner " << i;
    }
}

TEST_F(ArSessionTest, APictureTheCameraDoesNotSeeIsNeverFound) {
    Build(PictureCamera(Rovanter::Testing::Compose(Rovanter::Testing::Background(480, 640, 3), Rovanter::Testing::DetailedPicture(400, 300, 12),
                                                   {{Vector2{90, 200}, {390, 220}, {380, 440}, {100, 430}}, 0.8, 3})));
    ArSession& session = *view.session.Get();
    ASSERT_GE(session.AddTarget("poster", ToTexture(poster), "test"), 0);
    // A picture file gives the camera one picture: once it has been searched, nothing changes.
    ASSERT_TRUE(Film([&] { return session.PicturesSearched() >= 1; }));
    h.Frames(30);
    EXPECT_FALSE(session.AnyTargetFound());
    EXPECT_TRUE(view.session->hint->ActiveSelf()) << "the player is told where to point";
}

TEST_F(ArSessionTest, ACameraThatLetsTheSceneDownIsSaidInWordsWithAWayOn) {
    struct Broken final : ICameraProvider {
        std::vector<CameraDevice> Devices() override { return {{"back", false, {}}}; }
        CameraOpenResult Open(const CameraDevice&, int, int, int) override { return {nullptr, CameraFailure::OpenFailed, "busy"}; }
    };
    int failed = 0;
    Build(std::make_shared<Broken>(), [&] { view.session->onCameraFailed.AddListener([&] { ++failed; }); });
    ArSession& session = *view.session.Get();
    EXPECT_FALSE(Film([&] { return false; }));
    EXPECT_EQ(session.CurrentMode(), ArSession::Mode::Failed);
    EXPECT_EQ(failed, 1);
    ASSERT_TRUE(session.failurePanel->ActiveSelf());
    EXPECT_NE(session.failureText->text.find("La caméra n'a pas pu démarrer."), std::string::npos) << session.failureText->text;
    EXPECT_NE(session.failureText->text.find("passer"), std::string::npos);
    EXPECT_TRUE(view.failurePass->GetGameObject().ActiveInHierarchy());
}

// Unplugged while the picture is in sight: the content goes with the picture, and the player
// is told what happened, with the way on.
TEST_F(ArSessionTest, ACameraThatGoesAwayMidSceneLosesItsTargetsAndSaysSo) {
    struct Source final : ICameraSource {
        cv::Mat frame;
        int left = 8;  // pictures before the camera goes away
        Grab Next(CameraFrame& out) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (left-- <= 0) return Grab::Lost;
            out.width = frame.cols;
            out.height = frame.rows;
            out.rgba.assign(frame.data, frame.data + frame.total() * 4);
            return Grab::Frame;
        }
    };
    struct Provider final : ICameraProvider {
        cv::Mat frame;
        std::vector<CameraDevice> Devices() override { return {{"back", false, {}}}; }
        CameraOpenResult Open(const CameraDevice&, int, int, int) override {
            auto source = std::make_unique<Source>();
            source->frame = frame;
            return {std::move(source), CameraFailure::None, ""};
        }
    };
    auto provider = std::make_shared<Provider>();
    provider->frame = Rovanter::Testing::Compose(Rovanter::Testing::Background(480, 640, 3), poster,
                                                 {{Vector2{90, 200}, {390, 220}, {380, 440}, {100, 430}}, 0.8, 3});
    Build(provider);
    ArSession& session = *view.session.Get();
    ASSERT_GE(session.AddTarget("poster", ToTexture(poster), "test"), 0);
    int lost = 0;
    session.onTargetLost.AddListener([&](int) { ++lost; });
    ASSERT_TRUE(Film([&] { return session.AnyTargetFound(); }));
    EXPECT_FALSE(Film([&] { return false; })) << "the camera's failure ends the filming";
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(session.AnyTargetFound());
    ASSERT_TRUE(session.failurePanel->ActiveSelf());
    EXPECT_NE(session.failureText->text.find("La caméra s'est arrêtée."), std::string::npos) << session.failureText->text;
}

// The failure panel stays up while the player opens the settings: a language chosen there
// tells the same failure again in its words.
TEST_F(ArSessionTest, TheFailureIsToldAgainInALanguageChosenWhileItIsShown) {
    struct Broken final : ICameraProvider {
        std::vector<CameraDevice> Devices() override { return {{"back", false, {}}}; }
        CameraOpenResult Open(const CameraDevice&, int, int, int) override { return {nullptr, CameraFailure::Refused, "denied"}; }
    };
    for (const auto& [language, words] : {std::pair<std::string, std::string>{"fr", "Accès refusé"}, {"en", "Access refused"}}) {
        std::filesystem::create_directories(dir.Path() / "L10n" / language);
        std::ofstream(dir.Path() / "L10n" / language / "QLOR_DEMO.xml")
            << "<t><s id=\"camera-refused\" text=\"" << words << "\"/><s id=\"ar-may-pass\" text=\"" << (language == "fr" ? "Passez" : "Skip")
            << "\"/></t>";
    }
    auto& manager = *Orvik::Utility::ContentManager::Instance(h.world());
    manager.dataFolder = dir.Path();
    manager.SetActualLanguage("fr");
    ASSERT_TRUE(manager.LoadNow());
    Build(std::make_shared<Broken>());
    ArSession& session = *view.session.Get();
    EXPECT_FALSE(Film([&] { return false; }));
    ASSERT_EQ(session.CurrentMode(), ArSession::Mode::Failed);
    for (const auto& [language, text] : {std::pair<std::string, std::string>{"fr", "Accès refusé\nPassez"}, {"en", "Access refused\nSkip"},
                                         {"fr", "Accès refusé\nPassez"}}) {
        manager.SetActualLanguage(language);
        ASSERT_TRUE(manager.LoadNow());
        EXPECT_EQ(session.failureText->text, text) << language;
        EXPECT_EQ(session.FailureMessage(), text.substr(0, text.find('\n'))) << language;
    }
}

TEST_F(ArSessionTest, ASceneWithoutAPictureToLookForSaysSo) {
    Build(PictureCamera(Rovanter::Testing::Background(480, 640, 3)));
    ArSession& session = *view.session.Get();
    session.NoTargets();
    EXPECT_EQ(session.CurrentMode(), ArSession::Mode::Failed);
    EXPECT_NE(session.failureText->text.find("n'a pas d'image à viser"), std::string::npos) << session.failureText->text;
}

TEST_F(ArSessionTest, WithoutACameraTheSceneIsAPreviewOnTheTargetsPicture) {
    Build(std::make_shared<NoCameraProvider>());
    ArSession& session = *view.session.Get();
    h.Frames(2);
    EXPECT_EQ(session.CurrentMode(), ArSession::Mode::Preview);
    EXPECT_TRUE(session.Target(0).found) << "the stand-in picture is the target";
    EXPECT_TRUE(session.previewBanner->ActiveSelf());
    ASSERT_TRUE(session.previewPicture->GetGameObject().ActiveSelf());
    EXPECT_EQ(session.previewPicture->texture, session.standInPicture) << "the drawn poster without a record";
    // The scene's own picture once its record brings one, upright in the middle of the screen.
    ASSERT_EQ(session.AddTarget("poster", ToTexture(poster), "test"), 0);
    h.Frames(1);
    EXPECT_EQ(session.previewPicture->texture->Width(), 400);
    const auto& c = session.Target(0).corners;
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 0, 1);
    EXPECT_NEAR(c[1].x - c[0].x, 1536 * 0.75f, 1);
}

}  // namespace
