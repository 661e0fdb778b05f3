/*
 * Drives the photo booth scene from outside through taps and stepped frames, and checks what the
 * player ends up with: the photo, the gallery file, the shared file and the messages. Booth builds
 * a world with its services and camera, loads the scene and presses Play, so a test begins with
 * the game already running. Two clocks are at work: the harness steps game time, while the camera
 * delivers on its own thread in real time, so tests that need a picture poll for it before
 * tapping. The last test leaves the scene aside and checks the day number used in photo names.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <iterator>

#include "engine/app/harness.h"
#include "engine/app/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/media/camera_service.h"
#include "engine/media/gallery.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/event_system.h"
#include "media/photobooth/photobooth_game.h"
#include "minigames/framework/camera_helpers.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::Photomaton::PhotomatonController;

// The bytes are read unformatted through stream buffer iterators, so nothing is skipped or
// translated. A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture the camera "films": a diagonal gradient, so a photo shifted, scaled or flipped
// shows it.
std::filesystem::path WriteCameraPicture(const std::filesystem::path& folder) {
    Engine::Texture t(320, 240);
    auto px = t.MutablePixels();
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const size_t i = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4;
            // Red runs from 0 at x = 0 to 255 at x = 319 and green likewise down the 240 rows, so
            // a pixel's colour tells where it came from. Dividing by 319 and 239, not 320 and 240,
            // is what lets the last column and row reach 255.
            px[i] = static_cast<std::uint8_t>(x * 255 / 319);
            px[i + 1] = static_cast<std::uint8_t>(y * 255 / 239);
            px[i + 2] = 120;
            px[i + 3] = 255;
        }
    const auto png = t.EncodeToPNG();
    const auto file = folder / "camera.png";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before its path is handed to the camera.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return file;
}

// Points the game's persistent data at a folder of the test's own, so that what the booth writes
// there can be counted and goes nowhere else.
class FixedData final : public Engine::IPersistentDataFolder {
public:
    explicit FixedData(std::filesystem::path p) : p_(std::move(p)) {}
    std::filesystem::path Path() const override { return p_; }

private:
    std::filesystem::path p_;
};

// Members are destroyed in reverse order: the harness goes before the window and the world it
// uses, and the temporary folder goes last. The after-frame callback holds this object's address,
// so a Booth has to stay where it was built.
struct Booth {
    RovanterTest::TempDir dir;
    Engine::World world;
    std::unique_ptr<Engine::SdlBackend> backend;
    std::unique_ptr<Engine::Harness> h;
    std::shared_ptr<Engine::LoggedShareSheet> share = std::make_shared<Engine::LoggedShareSheet>();
    PhotomatonController* game = nullptr;
    Orvik::MiniGames::SceneTemplateRefs refs;

    // Passing no camera selects the one that films the gradient picture; a test about a missing
    // camera has to pass a provider that has none. The window is optional because only a test that
    // compares screen pixels needs frames to be presented.
    explicit Booth(std::shared_ptr<Engine::ICameraProvider> camera, bool window) {
        // The services and the camera are in place before the scene is loaded, so the booth finds
        // the test's folders, share sheet and camera from its first frame.
        Engine::PlatformServices::Of(world).persistentData = std::make_shared<FixedData>(dir.Path() / "data");
        auto& media = world.AddSystem<Engine::MediaServices>();
        media.gallery = std::make_shared<Engine::DesktopGallery>(dir.Path() / "Pictures");
        media.shareSheet = share;
        Engine::CameraService::Install(world, camera ? camera : std::make_shared<Engine::FileCameraProvider>(WriteCameraPicture(dir.Path())));
        if (window) {
            Engine::SdlBackendOptions o;
            o.windowWidth = 270;
            o.windowHeight = 480;
            o.vsync = false;
            o.software = true;
            o.frameLimit = false;
            // With vertical sync and the frame limit off, frames run as fast as they can, and each
            // still counts as a sixtieth of a second.
            o.fixedFrameSeconds = 1.0f / 60;
            backend = Engine::SdlBackend::Create(world, o);
        }
        Engine::UISystem::Install(world);
        h = std::make_unique<Engine::Harness>(world);
        // Ties the window to the stepping: a frame stepped by the harness is also presented.
        // Without a window the callback stays unset and the scene runs unseen.
        if (backend) h->afterFrame = [this](Engine::World& w) { backend->Present(w); };
        world.RegisterScene({"Photobooth", "", [](Engine::Scene& s) { Rovanter::Photobooth::BuildScene(s, {"Photobooth", false}); }});
        world.LoadSceneNow("Photobooth");
        // The scene gets a few frames to start before its controller and template are looked up
        // and Play is tapped. The half second after the tap lets the game reach its playing state.
        h->Seconds(0.3f);
        game = world.FindObjectOfType<PhotomatonController>();
        refs = *Orvik::MiniGames::FindSceneTemplate(world);
        h->Tap(refs.play->GetGameObject());
        h->Seconds(0.5f);
    }
    // The camera runs on its own thread in real time: frames are stepped until it has had the
    // time to deliver.
    bool WaitForPicture() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            // A texture narrower than 100 pixels does not count as a picture yet; the 320 pixel
            // camera picture passes. The result is false when five seconds of real time go by
            // without one, so callers have to check it.
            if (game->webcamTexture && game->webcamTexture->width() >= 100) return true;
            h->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST(Photobooth, TheSavedPhotoIsTheScreenWithoutTheButtons) {
    Booth b(nullptr, true);
    ASSERT_TRUE(b.backend) << "no offscreen window";
    ASSERT_EQ(b.game->State(), GameState::PLAY);
    ASSERT_TRUE(b.WaitForPicture());
    b.h->Seconds(0.2f);
    // What the player sees just before the photo.
    b.backend->KeepNextFrame();
    // Keeping was requested for the next presented frame, so one frame has to be stepped before
    // the kept one can be read. This happens before the tap, while the buttons are still on the
    // screen.
    b.h->Frames(1);
    const Engine::Screenshot screen = b.backend->KeptFrame();
    ASSERT_EQ(screen.width, 270);

    ASSERT_TRUE(b.h->Tap(b.game->takeButton->GetGameObject()));
    ASSERT_TRUE(b.h->Until([&] { return b.game->IsShowingPhoto(); }, 2));
    ASSERT_TRUE(b.game->currentPhoto);
    // The reference is used down to the comparison with the saved file, so the booth must still
    // hold this same photo after saving.
    const Engine::Texture& photo = *b.game->currentPhoto;
    // The photo has the size of the world's screen, not that of the 270 x 480 window, which is why
    // the comparison below has to scale coordinates.
    ASSERT_EQ(photo.Width(), b.world.screen.width);
    ASSERT_EQ(photo.Height(), b.world.screen.height);
    EXPECT_EQ(b.game->webcamTexture->CurrentState(), Engine::LiveCameraTexture::State::Stopped) << "the live picture freezes";
    // Everything hidden for the photo is back.
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(b.refs.passButton->GetGameObject()), 1.0f);
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(b.game->takeButton->GetGameObject()), 1.0f);
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(b.game->saveButton->GetGameObject()), 1.0f);

    // Screen pixels (y down) of what the buttons and the header cover.
    auto covered = [&](int x, int y) {
        const float sx = static_cast<float>(photo.Width()) / static_cast<float>(screen.width);
        const float sy = static_cast<float>(photo.Height()) / static_cast<float>(screen.height);
        // Takes the centre of a window pixel into world screen units, where y runs upwards. In a
        // window 480 high, row 0 becomes 479.5 and row 479 becomes 0.5, before scaling by sy.
        const Engine::Vector2 p{(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(screen.height - y) - 0.5f) * sy};
        for (const auto* o : {&b.game->takeButton->GetGameObject(), &b.game->switchButton->GetGameObject()})
        {
            // A window pixel on a button's edge is partly the button.
            Engine::Rect r = o->GetComponent<Engine::RectTransform>()->WorldRect();
            // The rectangle grows by two window pixels on each of its four sides, hence the offset
            // of 2 and the added size of 4.
            r = {r.x - 2 * sx, r.y - 2 * sy, r.width + 4 * sx, r.height + 4 * sy};
            if (r.Contains(p)) return true;
        }
        // The header is taken as the top 13 percent: 480 * 0.13 is 62.4, so rows 0 to 62 are left
        // out of the strict comparison.
        return y < screen.height * 0.13;  // the template's header and its error marks
    };
    // Pixels fall into two groups with opposite expectations: outside the covered areas photo and
    // screen must agree, inside them a good share must differ.
    int same = 0, compared = 0, differentUnderButtons = 0, underButtons = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            // The photo has the screen's own pixels; the window shows them smaller.
            const int px = (2 * x + 1) * photo.Width() / (2 * screen.width), py = (2 * y + 1) * photo.Height() / (2 * screen.height);
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)) * 4;
            const size_t j = (static_cast<size_t>(py) * static_cast<size_t>(photo.Width()) + static_cast<size_t>(px)) * 4;
            bool equal = true;
            // Red, green and blue may each be off by 2, which leaves room for rounding on the way
            // to the window. Alpha is not compared.
            for (int c = 0; c < 3; ++c) equal &= std::abs(int(screen.rgba[i + static_cast<size_t>(c)]) - int(photo.Pixels()[j + static_cast<size_t>(c)])) <= 2;
            if (covered(x, y)) {
                ++underButtons;
                differentUnderButtons += !equal;
            } else {
                ++compared;
                same += equal;
            }
        }
    // The counts must be equal, so a single differing pixel outside the covered areas fails the
    // test.
    EXPECT_EQ(same, compared) << "the photo is the screen outside the buttons and the header";
    // A quarter is enough because the covered area also takes in the margins around the buttons
    // and the header strip, where photo and screen may well agree.
    EXPECT_GT(differentUnderButtons, underButtons / 4) << "the buttons are not in the photo";

    // Saved into the gallery: the file holds exactly the photo, and the booth ends.
    ASSERT_TRUE(b.h->Tap(b.game->saveButton->GetGameObject()));
    // Leaves time for the save and the end of the game to run before the state and the folder are
    // looked at.
    b.h->Seconds(1.0f);
    EXPECT_EQ(b.game->State(), GameState::WIN);
    std::vector<std::filesystem::path> saved;
    // The walk goes into subfolders because the gallery puts the photo in an album folder of its
    // own. Finding exactly one file also shows that one tap saves once.
    for (const auto& e : std::filesystem::recursive_directory_iterator(b.dir.Path() / "Pictures"))
        if (e.is_regular_file()) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].parent_path().filename(), "Rovanter");
    // Searching backwards from position 0 can match only at the start, so this tests that the name
    // begins with the day's number and a space; what follows is left open.
    EXPECT_EQ(saved[0].filename().string().rfind("Photo_" + Orvik::Photomaton::TodayFileTime() + " ", 0), 0u) << saved[0];
    const Engine::DecodedImage file = Engine::DecodeImage(ReadAll(saved[0]));
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(std::equal(file.rgba.begin(), file.rgba.end(), photo.Pixels().begin()));
    EXPECT_NE(b.game->savedMessage->text.find(saved[0].string()), std::string::npos) << "the player is told where it went";
}

TEST(Photobooth, RetakeBringsTheLivePictureBackAndShareWritesOneTemporaryFile) {
    Booth b(nullptr, false);
    ASSERT_TRUE(b.WaitForPicture());
    // The second round shows that the booth is fully usable after a retake, and that sharing again
    // writes over the first temporary file: two shares are counted below, but one file is found.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(b.h->Tap(b.game->takeButton->GetGameObject()));
        ASSERT_TRUE(b.game->IsShowingPhoto());
        EXPECT_FALSE(b.game->webcamTexture->isPlaying());
        ASSERT_TRUE(b.h->Tap(b.game->shareButton->GetGameObject()));
        b.h->Seconds(0.2f);
        EXPECT_EQ(b.share->shared, round + 1);
        ASSERT_TRUE(b.h->Tap(b.game->retakeButton->GetGameObject()));
        EXPECT_FALSE(b.game->IsShowingPhoto());
        EXPECT_TRUE(b.game->webcamTexture->isPlaying());
    }
    int files = 0;
    // The test result counts as 1 or 0, so folders add nothing to the total.
    for (const auto& e : std::filesystem::directory_iterator(b.dir.Path() / "data")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(std::filesystem::exists(b.dir.Path() / "data" / "TemporarySharingPhoto.png"));
    EXPECT_EQ(b.game->State(), GameState::PLAY) << "sharing does not end the booth";
}

// A camera that lets the booth down: a message in the camera's window, and the booth still
// plays on (a photo of the frame, saved, wins).
class RefusingCamera final : public Engine::ICameraProvider {
public:
    explicit RefusingCamera(Engine::CameraFailure f) : f_(f) {}
    // A device is listed so that the booth goes as far as opening it; the failure then comes from
    // Open, unlike the case where there is no camera at all.
    std::vector<Engine::CameraDevice> Devices() override { return {Engine::CameraDevice{"back", false, {}}}; }
    Engine::CameraOpenResult Open(const Engine::CameraDevice&, int, int, int) override { return {nullptr, f_, "test"}; }

private:
    Engine::CameraFailure f_;
};

// A camera that films for a moment, then goes away (unplugged, taken by the system).
class VanishingCamera final : public Engine::ICameraProvider {
public:
    std::vector<Engine::CameraDevice> Devices() override { return {Engine::CameraDevice{"back", false, {}}}; }
    Engine::CameraOpenResult Open(const Engine::CameraDevice&, int, int, int) override {
        struct Source final : Engine::ICameraSource {
            // The count belongs to the opened source, so opening the camera again would start a
            // fresh run of frames.
            int sent = 0;
            Grab Next(Engine::CameraFrame& out) override {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Calls 1 to 20 deliver a frame and the 21st reports the loss. At 5 ms or more per
                // call, the camera lasts about a tenth of a second.
                if (sent++ >= 20) return Grab::Lost;
                out.width = 160;
                out.height = 120;
                // Four bytes for each of the 160 x 120 pixels, 76800 in all, to match the size
                // announced above.
                out.rgba.assign(160 * 120 * 4, 200);
                return Grab::Frame;
            }
        };
        return {std::make_unique<Source>(), Engine::CameraFailure::None, {}};
    }
};

TEST(Photobooth, WithoutACameraTheBoothSaysSoAndGoesOn) {
    // Each case has a provider, the one without a camera too, since a null one would make Booth
    // film its own picture. Only a telling piece of the message is compared, so the rest of its
    // wording can change.
    struct Case {
        const char* name;
        std::shared_ptr<Engine::ICameraProvider> camera;
        const char* says;
    } cases[] = {
        {"none", std::make_shared<Engine::NoCameraProvider>(), "Aucune caméra"},
        {"refused", std::make_shared<RefusingCamera>(Engine::CameraFailure::Refused), "refusé"},
        {"broken", std::make_shared<RefusingCamera>(Engine::CameraFailure::OpenFailed), "pas pu démarrer"},
        {"gone_mid_scene", std::make_shared<VanishingCamera>(), "s'est arrêtée"},
    };
    for (const Case& c : cases) {
        Booth b(c.camera, false);
        // The camera runs on its own thread in real time: frames are stepped until it has had
        // the time to fail.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // The message is awaited up to a deadline and checked after the loop, so a camera that
        // never reports its failure fails the case by name and does not hang the test.
        while (!b.game->cameraMessage->GetGameObject().ActiveInHierarchy() && std::chrono::steady_clock::now() < end) {
            b.h->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(b.game->cameraMessage->GetGameObject().ActiveInHierarchy()) << c.name;
        EXPECT_NE(b.game->cameraMessage->text.find(c.says), std::string::npos) << c.name << ": " << b.game->cameraMessage->text;
        // The camera that goes away has already delivered frames, so its display is not held to
        // this; the others never had a picture to show.
        if (std::string(c.name) != "gone_mid_scene") {
            EXPECT_FALSE(b.game->cameraDisplay->IsEnabled()) << c.name << ": no blank picture in the window";
        }
        EXPECT_TRUE(b.refs.passButton && b.refs.passButton->GetGameObject().ActiveInHierarchy()) << c.name;
        ASSERT_TRUE(b.h->Tap(b.game->takeButton->GetGameObject())) << c.name;
        ASSERT_TRUE(b.game->IsShowingPhoto()) << c.name;
        ASSERT_TRUE(b.h->Tap(b.game->saveButton->GetGameObject())) << c.name;
        b.h->Seconds(1.0f);
        EXPECT_EQ(b.game->State(), GameState::WIN) << c.name;
    }
}

TEST(Photobooth, TheSolverWinsThroughTouches) {
    Booth b(nullptr, false);
    // The solver gets nothing but the harness, so it has to win from the scene as it stands after
    // Play.
    EXPECT_TRUE(Rovanter::Photobooth::Solve(*b.h));
    b.h->Seconds(1.0f);
    EXPECT_EQ(b.game->State(), GameState::WIN);
}

TEST(PhotoNames, EveryPhotoOfADayCarriesTheFileTimeOfItsMidnight) {
    // 2026-12-24 at 10:00 and at 23:59 local time give the same number; the next day another.
    std::tm morning{};
    // The C calendar counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    // The -1 lets the library work out whether daylight saving time applies.
    morning.tm_year = 126;
    morning.tm_mon = 11;
    morning.tm_mday = 24;
    morning.tm_hour = 10;
    morning.tm_isdst = -1;
    std::tm late = morning;
    late.tm_hour = 23;
    late.tm_min = 59;
    std::tm next = morning;
    next.tm_mday = 25;
    // The calendar time is taken by value because mktime rewrites its argument while normalising
    // it; the originals stay as they were set.
    const auto at = [](std::tm t) { return std::chrono::system_clock::from_time_t(std::mktime(&t)); };
    const std::string day = Orvik::Photomaton::FileTimeOfLocalMidnight(at(morning));
    EXPECT_EQ(day, Orvik::Photomaton::FileTimeOfLocalMidnight(at(late)));
    EXPECT_NE(day, Orvik::Photomaton::FileTimeOfLocalMidnight(at(next)));
    std::tm midnight = morning;
    midnight.tm_hour = 0;
    const auto seconds = std::chrono::system_clock::to_time_t(at(midnight));
    // Works the number out independently: 11644473600 seconds lie between the start of 1601, where
    // file times begin, and 1970, and a second holds ten million units of 100 ns. Midnight at the
    // start of 1970 in UTC would give 116444736000000000.
    EXPECT_EQ(day, std::to_string((static_cast<long long>(seconds) + 11644473600LL) * 10000000LL));
}

}  // namespace
