/*
 * Checks how a camera is picked, shown and sized on screen, how drags turn a view, and which
 * permissions a scene asks for. Tests that need a world build a fresh one and install the camera
 * or permission service in it before creating the part that uses it. ListedCameras answers only
 * which devices exist, while a picture file plays the camera where frames must arrive.
 * CameraDisplaySize is checked alone against worked sizes, then serves as the yardstick for what
 * the controller gives its display.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/app/harness.h"
#include "engine/core/log.h"
#include "engine/media/camera_service.h"
#include "engine/ui/factory.h"
#include "minigames/framework/camera_displays.h"
#include "minigames/framework/camera_helpers.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Orvik::Photomaton;

// Choosing needs just the device list, so Open fails with a null source: no test over this
// provider can come to depend on pictures.
class ListedCameras final : public Engine::ICameraProvider {
public:
    explicit ListedCameras(std::vector<Engine::CameraDevice> d) : devices_(std::move(d)) {}
    std::vector<Engine::CameraDevice> Devices() override { return devices_; }
    Engine::CameraOpenResult Open(const Engine::CameraDevice&, int, int, int) override {
        return {nullptr, Engine::CameraFailure::OpenFailed, "listed only"};
    }

private:
    std::vector<Engine::CameraDevice> devices_;
};

// The asked facing wins, and the last listed match is taken: back1 then back2 gives back2. A
// camera that is alone is taken whichever way it faces, so a single selfie camera answers a
// request for a back one, yet two front cameras answer it with none.
TEST(WebcamHelper, ChoosesTheCameraOfTheAskedFacing) {
    struct Case {
        const char* name;
        std::vector<Engine::CameraDevice> devices;
        bool front;
        const char* expected;  // empty: none
    } cases[] = {
        {"only_a_selfie_camera", {{"selfie", true, {}}}, false, "selfie"},
        {"back_and_front_back", {{"back", false, {}}, {"front", true, {}}}, false, "back"},
        {"back_and_front_front", {{"back", false, {}}, {"front", true, {}}}, true, "front"},
        {"the_last_back_one", {{"front", true, {}}, {"back1", false, {}}, {"back2", false, {}}}, false, "back2"},
        {"none_faces_away", {{"f1", true, {}}, {"f2", true, {}}}, false, ""},
        {"no_camera", {}, false, ""},
    };
    for (const Case& c : cases) {
        Engine::Harness h;
        Engine::CameraService::Install(h.world(), std::make_shared<ListedCameras>(c.devices));
        h.world().CreateScene("s");
        auto& raw = h.world().CreateObject("display").AddComponent<Engine::RawImage>();
        auto camera = WebcamHelper::SetCameraDevice(raw, c.front);
        // A null result becomes an empty name, so one comparison covers both a chosen camera and
        // none.
        EXPECT_EQ(camera ? camera->deviceName() : std::string(), c.expected) << c.name;
        if (camera) {
            // The display gets the camera's texture straight away, but the camera must not be
            // playing yet: starting it is left to the caller.
            EXPECT_EQ(raw.texture, camera->Texture()) << c.name;
            EXPECT_FALSE(camera->isPlaying()) << c.name;
        }
    }
}

// A picture larger than the screen shrinks by the tighter ratio and keeps its shape: 2560 x 1080
// gives 1920 / 2560 = 0.75, so 1920 x 810. One smaller both ways takes the whole screen size,
// whatever its shape, unless scaleUp is set: then 1280 x 960 grows by the lesser of 1.5 and 1.125,
// to 1440 x 1080.
TEST(DisplayCameraController, SizesTheDisplayByTheRules) {
    struct Case {
        const char* name;
        int tw, th;
        bool scaleUp;
        Engine::Vector2 expected;
    } cases[] = {
        {"same_size", 1920, 1080, false, {1920, 1080}},
        {"smaller_both_ways_kept_at_screen_size", 640, 480, false, {1920, 1080}},
        {"smaller_both_ways_scaled_up", 1280, 960, true, {1440, 1080}},
        {"wider_than_the_screen", 2560, 1080, false, {1920, 810}},
        {"taller_than_the_screen", 1920, 1440, false, {1440, 1080}},
    };
    for (const Case& c : cases) {
        const Engine::Vector2 got = CameraDisplaySize(1920, 1080, c.tw, c.th, c.scaleUp);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.name;
    }
}

TEST(DisplayCameraController, StartsTheBackCameraAndSetsTheDisplayUpOnceItFilms) {
    RovanterTest::TempDir dir;
    Engine::Texture picture(320, 240);
    picture.Fill(Engine::Color{0, 1, 0, 1});
    const auto png = picture.EncodeToPNG();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the provider is given its path.
    std::ofstream(dir.Path() / "view.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Engine::Harness h;
    Engine::CameraService::Install(h.world(), std::make_shared<Engine::FileCameraProvider>(dir.Path() / "view.png"));
    Engine::Scene& scene = h.world().CreateScene("s");
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
    auto& raw = Engine::UI::CreateRect(canvas.GetGameObject(), "Live").GetGameObject().AddComponent<Engine::RawImage>();
    // The display is set in the configuring callback because the camera is expected as soon as
    // this call returns, before any frame has run.
    auto& controller = canvas.GetGameObject().AddComponentWith<DisplayCameraController>([&](DisplayCameraController& c) { c.RawImageDisplay = raw; });
    ASSERT_TRUE(controller.wct);
    EXPECT_EQ(raw.texture, controller.wct->Texture());
    // The longer side counts as the width, so the controller reasons in landscape even when the
    // window is upright.
    EXPECT_EQ(controller.screenWidth, std::max(h.world().screen.width, h.world().screen.height));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The wait is bounded by the clock and not by a number of frames; a camera that delivers
    // nothing ends in the assertion below after five seconds instead of looping on.
    while (!controller.IsSetUp() && std::chrono::steady_clock::now() < end) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(controller.IsSetUp());
    const Engine::Vector2 pixels = CameraDisplaySize(controller.screenWidth, controller.screenHeight, 320, 240, false);
    // sizeDelta is in canvas units, so it is multiplied by the canvas scale to compare with screen
    // pixels, to within half a pixel.
    EXPECT_NEAR(controller.rt->sizeDelta.x * canvas.ScaleFactor(), pixels.x, 0.5f);
    EXPECT_NEAR(controller.rt->sizeDelta.y * canvas.ScaleFactor(), pixels.y, 0.5f);
}

TEST(GyroController, ADragAcrossTheScreenTurnsHalfAroundAndUpTiltsAQuarter) {
    Engine::Harness h;
    h.world().CreateScene("s");
    auto& gyro = h.world().CreateObject("view").AddComponent<GyroController>();
    h.Frames(1);
    const float w = static_cast<float>(h.world().screen.width), ht = static_cast<float>(h.world().screen.height);
    h.Press({0, ht / 2});
    h.MoveTo({w, ht / 2});
    h.Frames(1);
    EXPECT_NEAR(gyro.xAngle, 180, 0.5f);
    // The release gets a frame of its own, so the next press begins a second drag instead of
    // continuing the first.
    h.Release();
    h.Frames(1);
    h.Press({w / 2, 0});
    h.MoveTo({w / 2, ht});
    h.Frames(1);
    EXPECT_NEAR(gyro.yAngle, -90, 0.5f);
    EXPECT_NEAR(gyro.xAngle, 180, 0.5f) << "a new drag starts from where the last one left the view";
    // The axes cross over: the sideways angle turns the view about y, and the up and down angle
    // tilts it about x, negative for an upward drag.
    EXPECT_NEAR(gyro.eulerAngles.x, -90, 0.5f);
    EXPECT_NEAR(gyro.eulerAngles.y, 180, 0.5f);
}

// A request is noted but grants nothing, so the answers stay as the case set them and `asked`
// keeps both the order and any repeats.
class RecordedPermissions final : public IPermissions {
public:
    std::set<std::string> granted;
    std::vector<std::string> asked;
    bool HasUserAuthorizedPermission(const std::string& p) override { return granted.contains(p); }
    void RequestUserPermission(const std::string& p) override { asked.push_back(p); }
};

// Storage goes along with the camera need: it is asked for even when the camera itself is already
// granted, and not at all when the scene needs nothing.
TEST(AndroidPermissions, AsksWhatTheSceneNeedsAndIsNotGrantedInOrder) {
    struct Case {
        const char* name;
        bool mic, location, camera;
        std::set<std::string> granted;
        std::vector<std::string> asked;
    } cases[] = {
        {"all_needed_none_granted", true, true, true, {},
         {"android.permission.RECORD_AUDIO", "android.permission.ACCESS_FINE_LOCATION", "android.permission.CAMERA",
          "android.permission.WRITE_EXTERNAL_STORAGE"}},
        {"camera_granted_storage_not", false, false, true, {"android.permission.CAMERA"}, {"android.permission.WRITE_EXTERNAL_STORAGE"}},
        {"nothing_needed", false, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        Engine::Harness h;
        auto permissions = std::make_shared<RecordedPermissions>();
        permissions->granted = c.granted;
        InstallPermissions(h.world(), permissions);
        h.world().CreateScene("s");
        h.world().CreateObject("permissions").AddComponentWith<AndroidPermissions>([&](AndroidPermissions& a) {
            a.MicrophonePersmission.SceneNeedThisPermission = c.mic;
            a.LocationPersmission.SceneNeedThisPermission = c.location;
            a.CameraPersmission.SceneNeedThisPermission = c.camera;
        });
        // The whole list is compared after two frames, so a request repeated on the second one
        // would fail the case.
        h.Frames(2);
        EXPECT_EQ(permissions->asked, c.asked) << c.name;
    }
}

}  // namespace
