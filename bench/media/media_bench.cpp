// Two figures of the media layer, as medians with their range:
//  - camera_frame: one frame of the loop (World::Step and the SDL backend's Present, software
//    renderer under the offscreen video driver) while a 640 x 480 video plays as the camera on
//    its own thread, shown full screen. The goal: no frame over 16 ms; the count of frames over
//    it is printed beside the figure.
//  - painter_frame: one headless frame of the painter scene with 500 live stamps on the page
//    (the finger lifted), and one while the finger paints on. The goal: under 1 ms.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/bench_stats.h"
#include "engine/app/harness.h"
#include "engine/app/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/media/camera_service.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"
#include "media/painter/painter_game.h"
#include "minigames/framework/scene_template.h"

// POSIX leaves it to the program to declare this; it hands our environment on to the spawned
// ffmpeg.
extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Makes a six-second test clip, longer than the five seconds CameraFrame measures. Blocks until
// ffmpeg ends, and is true only if it exited by itself with status 0, so a kill by a signal counts
// as failure.
bool MakeVideo(const std::filesystem::path& out) {
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                     "testsrc=size=640x480:rate=30", "-t", "6", "-c:v", "mpeg4", "-pix_fmt", "yuv420p", out.string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay alive and unchanged until
    // the spawn; the list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number directly instead of -1 with errno, so anything but 0 means no child
    // was started.
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Without a clip or a window it reports to stderr and returns, printing no RESULT line.
void CameraFrame(const std::filesystem::path& folder) {
    const auto video = folder / "camera.mp4";
    if (!MakeVideo(video)) {
        std::fprintf(stderr, "camera_frame: ffmpeg could not make the clip\n");
        return;
    }
    // Must be set before the backend starts SDL's video. The last 0 keeps a driver the caller has
    // already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::World world;
    Engine::SdlBackendOptions o;
    o.windowWidth = 405;
    o.windowHeight = 720;
    // With neither vsync nor the frame limit, waiting for a display does not count as frame time;
    // the loop below does its own pacing.
    o.vsync = false;
    o.frameLimit = false;
    o.software = true;
    auto backend = Engine::SdlBackend::Create(world, o);
    if (!backend) {
        std::fprintf(stderr, "camera_frame: no window\n");
        return;
    }
    Engine::UISystem::Install(world);
    auto& cameras = Engine::CameraService::Install(world, std::make_shared<Engine::FileCameraProvider>(video));
    Engine::Scene& scene = world.CreateScene("camera");
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
    auto& raw = Engine::UI::CreateFill(canvas.GetGameObject(), "Live").GetGameObject().AddComponent<Engine::RawImage>();
    auto camera = cameras.CreateTexture(cameras.Devices()[0], 640, 480, 30);
    raw.texture = camera->Texture();
    camera->Play();
    std::vector<double> frames;
    int over = 0;
    // The run is bounded by time, not frames: at 60 Hz, five seconds give about 300 samples, fewer
    // if frames overrun their period.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        backend->PumpEvents(world);
        world.Step(1.0f / 60);
        backend->Present(world);
        // Taken before the sleep below, so the figure holds the work of the frame and not its idle
        // time.
        const double ms = Ms(Clock::now() - start);
        frames.push_back(ms);
        over += ms > 16.0;
        // A phone's display paces the loop at 60 Hz; the rest of the period is idle.
        const auto period = std::chrono::microseconds(16667);
        // A frame of 4 ms sleeps for about 12.7 ms more. One that overran starts the next at once,
        // and the time lost is not made up.
        if (Clock::now() - start < period) std::this_thread::sleep_until(start + period);
    }
    const auto s = Bench::Summarize(frames);
    Bench::PrintResult("camera_frame", "ms", s);
    std::printf("camera_frame: %s ms over %zu frames, %d over 16 ms, %llu camera pictures shown\n", Bench::Format(s).c_str(), s.count,
                over, static_cast<unsigned long long>(camera->FramesShown()));
}

void PainterFrame() {
    Engine::LogCapture quiet;
    Engine::Harness h(1536, 2048);
    h.world().RegisterScene({"Painter", "", [](Engine::Scene& s) { Rovanter::Painter::BuildScene(s, {"Painter", false}); }});
    h.world().LoadSceneNow("Painter");
    h.Seconds(0.3f);
    h.Tap(Orvik::MiniGames::FindSceneTemplate(h.world())->play->GetGameObject());
    h.Seconds(0.5f);
    auto* painter = h.world().FindObjectOfType<Orvik::Painter::Painter>();
    const Engine::Rect r = painter->surface->GetGameObject().GetComponent<Engine::RectTransform>()->WorldRect();
    // Maps a move number to a point on the page: 100 steps along a row, then on to the next. The
    // division i / 100 is meant to drop the remainder: i = 250 gives column 50 of row 2, at 50% of
    // the width and about 37% of the height. Up to i = 699 the points stay within 10% to 90% of
    // the page.
    const auto at = [&](int i) {
        return Engine::Vector2{r.x + r.width * (0.1f + 0.8f * static_cast<float>(i % 100) / 100),
                               r.y + r.height * (0.1f + 0.8f * static_cast<float>(i / 100) / 6)};
    };
    h.Press(at(0));
    // Runs until enough stamps are live rather than for a set number of moves, since a move need
    // not add exactly one stamp.
    for (int i = 1; painter->LiveStampObjects() < 500; ++i) {
        h.world().input.PointerMove(0, at(i));
        h.world().Step(1.0f / 60);
    }
    // Ends the stroke and lets two frames pass before timing, so the release itself is not in the
    // still figure.
    h.Release();
    h.Frames(2);
    std::vector<double> still, painting;
    for (int round = 0; round < 400; ++round) {
        const auto start = Clock::now();
        h.world().Step(1.0f / 60);
        still.push_back(Ms(Clock::now() - start));
    }
    h.Press(at(0));
    // A second stroke on top of the stamps already there, over rows 0 to 3. The pointer is moved
    // before the clock starts, so only the step that handles the move is timed.
    for (int round = 0; round < 400; ++round) {
        h.world().input.PointerMove(0, at(round));
        const auto start = Clock::now();
        h.world().Step(1.0f / 60);
        painting.push_back(Ms(Clock::now() - start));
    }
    const auto a = Bench::Summarize(still), b = Bench::Summarize(painting);
    Bench::PrintResult("painter_frame_500_stamps", "ms", a);
    Bench::PrintResult("painter_frame_painting", "ms", b);
    std::printf("painter_frame: %s ms with 500 stamps, %s ms while painting on (%d live stamps at the end)\n",
                Bench::Format(a).c_str(), Bench::Format(b).c_str(), painter->LiveStampObjects());
}

}  // namespace

int main() {
    // A writable array, because mkdtemp replaces the X's in place with the name it created.
    char pattern[] = "/tmp/rovanter-media-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path folder = pattern;
    PainterFrame();
    CameraFrame(folder);
    std::error_code ec;
    // The error_code form does not throw when a removal fails, so leftovers in the folder do not
    // end the program after its results are printed.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
