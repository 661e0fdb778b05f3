#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/camera_service.h"
#include "engine/media/live_camera_texture.h"
#include "engine/render/texture.h"
#include "test_clips.h"
#include "tests/support/temp_dir.h"

namespace Engine::Testing {
namespace {

using namespace std::chrono_literals;

// A camera whose behaviour each test scripts: frames numbered in their red channel, delivered
// as fast as asked (or after `delay`), then "lost" after `lostAfter` frames; or a refusal.
struct ScriptedCamera {
    int width = 120, height = 90;
    int lostAfter = -1;          // -1: never
    bool deliver = true;         // false: opens, then never sends a picture
    CameraFailure refuse = CameraFailure::None;
    std::chrono::milliseconds delay{1};
    std::atomic<int> sent{0};
    std::atomic<int> opened{0};
};

class ScriptedSource final : public ICameraSource {
public:
    explicit ScriptedSource(ScriptedCamera& script) : s_(script) {}
    Grab Next(CameraFrame& out) override {
        std::this_thread::sleep_for(s_.delay);
        if (!s_.deliver) return Grab::Again;
        if (s_.lostAfter >= 0 && s_.sent >= s_.lostAfter) return Grab::Lost;
        const int n = ++s_.sent;
        out.width = s_.width;
        out.height = s_.height;
        out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), 255);
        for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = static_cast<std::uint8_t>(n % 256);
        return Grab::Frame;
    }

private:
    ScriptedCamera& s_;
};

class ScriptedProvider final : public ICameraProvider {
public:
    explicit ScriptedProvider(ScriptedCamera& script) : s_(script) {}
    std::vector<CameraDevice> Devices() override { return {CameraDevice{"scripted", false, {}}}; }
    CameraOpenResult Open(const CameraDevice&, int, int, int) override {
        ++s_.opened;
        if (s_.refuse != CameraFailure::None) return {nullptr, s_.refuse, "scripted refusal"};
        return {std::make_unique<ScriptedSource>(s_), CameraFailure::None, {}};
    }

private:
    ScriptedCamera& s_;
};

// Updates the camera like the frame loop does until `done` or a wall-clock limit.
template <class F>
bool UpdateUntil(LiveCameraTexture& camera, F done, std::chrono::milliseconds limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        camera.Update();
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

int ShownNumber(const LiveCameraTexture& camera) { return camera.Texture()->Pixels()[0]; }

TEST(LiveCameraTexture, WaitsSmallThenShowsTheLatestFrameOnly) {
    ScriptedCamera script;
    auto provider = std::make_shared<ScriptedProvider>(script);
    LiveCameraTexture camera(provider, provider->Devices()[0], 640, 480, 30);
    EXPECT_LT(camera.width(), 100);  // before the first picture
    camera.Play();
    ASSERT_TRUE(UpdateUntil(camera, [&] { return camera.FramesShown() > 0; }));
    EXPECT_EQ(camera.width(), 120);
    EXPECT_EQ(camera.height(), 90);
    EXPECT_EQ(camera.CurrentState(), LiveCameraTexture::State::Playing);
    // A loop far slower than the camera sees recent pictures, not a backlog of old ones.
    std::this_thread::sleep_for(100ms);
    const int before = script.sent;
    camera.Update();
    EXPECT_GE(ShownNumber(camera), before % 256 - 2);
    EXPECT_LT(camera.FramesShown(), static_cast<std::uint64_t>(script.sent.load()));
    // Paused: the picture holds although the camera runs on.
    camera.Pause();
    const int held = ShownNumber(camera);
    std::this_thread::sleep_for(30ms);
    camera.Update();
    EXPECT_EQ(ShownNumber(camera), held);
    camera.Play();
    ASSERT_TRUE(UpdateUntil(camera, [&] { return ShownNumber(camera) != held; }));
    // Stopped: the device is released soon after (a frame may still be on its way) and the last
    // picture stays.
    camera.Stop();
    std::this_thread::sleep_for(50ms);
    const int sentAfterStop = script.sent;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(script.sent, sentAfterStop);
    EXPECT_EQ(camera.width(), 120);
    EXPECT_FALSE(camera.isPlaying());
}

struct FailureCase {
    const char* name;
    CameraFailure refuse;
    int lostAfter;
    bool deliver;
    CameraFailure expected;
    bool keepsPicture;
};

class CameraFailures : public ::testing::TestWithParam<FailureCase> {};

// Each way a camera lets the scene down ends in a failed state the scene can tell the player
// about; none leaves the camera "starting" forever.
TEST_P(CameraFailures, EndInAFailureTheSceneCanShow) {
    const FailureCase& c = GetParam();
    LogCapture log;
    ScriptedCamera script;
    script.refuse = c.refuse;
    script.lostAfter = c.lostAfter;
    script.deliver = c.deliver;
    auto provider = std::make_shared<ScriptedProvider>(script);
    LiveCameraTexture camera(provider, provider->Devices()[0], 640, 480, 30);
    camera.noFrameSeconds = 0.2;
    camera.Play();
    ASSERT_TRUE(UpdateUntil(camera, [&] { return camera.CurrentState() == LiveCameraTexture::State::Failed; }));
    EXPECT_EQ(camera.Failure(), c.expected);
    EXPECT_FALSE(camera.isPlaying());
    EXPECT_EQ(camera.width() == 120, c.keepsPicture);
    EXPECT_TRUE(log.ContainsSubstring("[Camera] scripted: ")) << c.name;
    // Playing again tries the device again.
    const int opens = script.opened;
    camera.Play();
    EXPECT_TRUE(UpdateUntil(camera, [&] { return script.opened > opens; }));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CameraFailures,
    ::testing::Values(FailureCase{"refused", CameraFailure::Refused, -1, true, CameraFailure::Refused, false},
                      FailureCase{"would_not_start", CameraFailure::OpenFailed, -1, true, CameraFailure::OpenFailed, false},
                      FailureCase{"unplugged", CameraFailure::None, 5, true, CameraFailure::Lost, true},
                      FailureCase{"silent", CameraFailure::None, -1, false, CameraFailure::NoFrame, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CameraService, UpdatesItsCamerasEveryFrameAndForgetsDeadOnes) {
    ScriptedCamera script;
    World world;
    CameraService& service = CameraService::Install(world, std::make_shared<ScriptedProvider>(script));
    ASSERT_TRUE(service.HasCamera());
    auto camera = service.CreateTexture(service.Devices()[0], 640, 480, 30);
    camera->Play();
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (camera->FramesShown() == 0 && std::chrono::steady_clock::now() < end) {
        world.Step(1.0f / 60);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_GT(camera->FramesShown(), 0u);
    camera.reset();
    world.Step(1.0f / 60);  // a camera the scene dropped is not updated any more (and not a crash)

    World bare;
    EXPECT_FALSE(CameraService::Of(bare).HasCamera());
}

TEST(FileCamera, APictureOrAVideoFileIsTheBackCamera) {
    RovanterTest::TempDir dir;
    Texture picture(200, 150);
    picture.Fill(Color{0, 0, 1, 1});
    const auto png = picture.EncodeToPNG();
    std::ofstream(dir.Path() / "view.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ASSERT_TRUE(MakeClip(dir.Path() / "walk.mp4", {"red", 160, 120, 25, 10}));
    struct Case {
        const char* file;
        int width, height;
        float red;
    } cases[] = {{"view.png", 200, 150, 0}, {"walk.mp4", 160, 120, 1}};
    for (const Case& c : cases) {
        auto provider = std::make_shared<FileCameraProvider>(dir.Path() / c.file);
        const auto devices = provider->Devices();
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_FALSE(devices[0].isFrontFacing);
        LiveCameraTexture camera(provider, devices[0], 640, 480, 30);
        camera.Play();
        ASSERT_TRUE(UpdateUntil(camera, [&] { return camera.FramesShown() > 0; })) << c.file;
        EXPECT_EQ(camera.width(), c.width);
        EXPECT_EQ(camera.height(), c.height);
        EXPECT_NEAR(camera.Texture()->GetPixel(c.width / 2, c.height / 2).r, c.red, 0.05f) << c.file;
    }
    // A video keeps filming: it loops past its last frame.
    auto provider = std::make_shared<FileCameraProvider>(dir.Path() / "walk.mp4");
    LiveCameraTexture camera(provider, provider->Devices()[0], 640, 480, 30);
    camera.Play();
    EXPECT_TRUE(UpdateUntil(camera, [&] { return camera.FramesShown() > 12; }));
    EXPECT_TRUE(camera.isPlaying());

    EXPECT_TRUE(FileCameraProvider(dir.Path() / "absent.png").Devices().empty());
}

TEST(DeviceCamera, ListsOnlyCaptureDevices) {
    RovanterTest::TempDir dir;
    // Plain files named like device nodes are no cameras.
    std::ofstream(dir.Path() / "video0") << "x";
    std::ofstream(dir.Path() / "videoX") << "x";
    DeviceCameraProvider provider(dir.Path());
    EXPECT_TRUE(provider.Devices().empty());
    const auto opened = provider.Open(CameraDevice{"nothing", false, {}}, 640, 480, 30);
    EXPECT_FALSE(opened.source);
    EXPECT_EQ(opened.failure, CameraFailure::NoDevice);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

// A device's YUYV pictures come out in their colours, each pixel of a pair with its own
// brightness, rows read at the device's stride (which may be wider than the picture).
TEST(DeviceCamera, YuyvPicturesBecomeRgba) {
    struct Case {
        const char* name;
        std::uint8_t y, u, v;
        std::uint8_t r, g, b;
    } cases[] = {
        {"white", 235, 128, 128, 255, 255, 255},
        {"black", 16, 128, 128, 0, 0, 0},
        {"red", 81, 90, 240, 255, 0, 0},
        {"blue", 41, 240, 110, 0, 0, 255},
    };
    for (const Case& c : cases) {
        const int width = 4, height = 2, stride = 12;  // 4 bytes of padding per row
        std::vector<std::uint8_t> in(static_cast<size_t>(stride * height), 0xEE);
        for (int row = 0; row < height; ++row)
            for (int pair = 0; pair < width / 2; ++pair) {
                std::uint8_t* p = &in[static_cast<size_t>(row * stride + pair * 4)];
                p[0] = c.y;
                p[1] = c.u;
                p[2] = c.y;
                p[3] = c.v;
            }
        std::vector<std::uint8_t> out;
        YuyvToRgba(in, width, height, stride, out);
        ASSERT_EQ(out.size(), static_cast<size_t>(width * height * 4));
        for (size_t i = 0; i < out.size(); i += 4) {
            EXPECT_NEAR(out[i], c.r, 3) << c.name << " at " << i / 4;
            EXPECT_NEAR(out[i + 1], c.g, 3) << c.name << " at " << i / 4;
            EXPECT_NEAR(out[i + 2], c.b, 3) << c.name << " at " << i / 4;
            EXPECT_EQ(out[i + 3], 255);
        }
    }
    // The two pixels of a pair keep their own brightness.
    std::vector<std::uint8_t> pair = {16, 128, 235, 128}, out;
    YuyvToRgba(pair, 2, 1, 4, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 255);
}

}  // namespace
}  // namespace Engine::Testing
