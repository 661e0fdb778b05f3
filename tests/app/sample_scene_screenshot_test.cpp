/*
 * Draws the sample scene in an offscreen window with the software renderer, holds its button down
 * with mouse events sent through SDL, and compares the frame with a stored picture. The frame is
 * halved first, and a small share of differing pixels is tolerated. With ROVANTER_UPDATE_REFERENCE
 * set, the picture is rewritten and the test skipped instead. Otherwise the button is released at
 * the end and the counter must show one touch.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/sample_scene.h"
#include "engine/app/harness.h"
#include "engine/app/sdl_backend.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace {
using namespace Engine;

// Without ROVANTER_SOURCE_DIR the path is relative to the working directory, which must then be
// the root of the sources.
std::filesystem::path ReferencePath() {
    const char* root = std::getenv("ROVANTER_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "tests/app/reference/sample_scene_pressed.png";
}

// A file that cannot be opened gives an empty vector rather than an error; the decoding that
// follows has to report it.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Halves a frame by averaging 2 x 2 blocks: the reference stays small, and a one-pixel shift of
// an edge between renderers counts for little.
Screenshot Half(const Screenshot& s) {
    // 480 x 640 becomes 240 x 320. With an odd size the last column or row is left out, so the
    // reads below never pass the edge.
    Screenshot out{s.width / 2, s.height / 2, {}};
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // Four bytes add up to 1020 at most, hence the int; the division then drops the
                // remainder, so 10, 11, 11, 11 give 43 / 4 = 10.
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += s.rgba[((static_cast<size_t>(y) * 2 + dy) * static_cast<size_t>(s.width) + static_cast<size_t>(x) * 2 + dx) * 4 + c];
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4 + c] = static_cast<std::uint8_t>(sum / 4);
            }
    return out;
}

// Share of pixels whose colour differs by more than `tolerance` in some channel.
double DifferentShare(const Screenshot& a, const DecodedImage& b, int tolerance) {
    // Both pictures must have the same size, since one index serves both; the test asserts it
    // before calling.
    int different = 0;
    const int pixels = a.width * a.height;
    for (int i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a.rgba[static_cast<size_t>(i) * 4 + c] - b.rgba[static_cast<size_t>(i) * 4 + c]) > tolerance) {
                ++different;
                // A pixel counts once however many of its channels differ. Alpha is not compared.
                break;
            }
    // At 240 x 320 there are 76,800 pixels, so the limit of 0.01 used below means fewer than 768
    // different ones.
    return static_cast<double>(different) / pixels;
}

// The backend is declared after the world and so is destroyed before it.
struct SampleSceneShot : testing::Test {
    World world;
    std::unique_ptr<SdlBackend> backend;
    void SetUp() override {
        // No display is needed, and pixels are the same on every machine.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        UISystem::Install(world);
        SdlBackendOptions options;
        options.windowWidth = 480;
        options.windowHeight = 640;
        options.vsync = false;
        options.software = true;
        // Each step lasts the same game time however slow the machine, so the animation is at the
        // same point in each run's picture.
        options.fixedFrameSeconds = 1.0f / 60;
        std::string error;
        backend = SdlBackend::Create(world, options, &error);
        ASSERT_TRUE(backend) << error;
        Rovanter::RegisterSampleScene(world);
        ASSERT_TRUE(world.LoadSceneNow(Rovanter::kSampleSceneName));
    }
    // The order matters: events pumped first act in this very step, and the picture presented
    // shows their effect.
    void Frame() {
        backend->PumpEvents(world);
        world.Step(backend->FrameDelta());
        backend->Present(world);
    }
    // Only queues the event; nothing reacts until the next Frame pumps it. The position is in
    // window coordinates, not in those of the scene.
    void Mouse(Uint32 type, Vector2 window) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(backend->Window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(window.x);
        e.button.y = static_cast<int>(window.y);
        SDL_PushEvent(&e);
    }
};

TEST_F(SampleSceneShot, PressedButtonSceneMatchesTheReference) {
    Frame();
    Frame();
    Harness h(world);
    const auto button = h.ScreenPoint("Canvas/Button");
    ASSERT_TRUE(button);
    // Pressed with the mouse, through the window, as a player would.
    const Vector2 at = backend->CurrentLetterbox().ToOutput(*button);
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    Frame();
    // Makes sure the press arrived before a picture is taken, so that a missed button is not
    // reported as a difference in drawing.
    ASSERT_EQ(h.Find("Canvas/Button")->GetComponent<Button>()->CurrentState(), Selectable::State::Pressed);
    // Has to be asked before the frame is drawn; KeptFrame then returns that one.
    backend->KeepNextFrame();
    Frame();
    const Screenshot& shot = backend->KeptFrame();
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 640);
    const Screenshot half = Half(shot);

    const auto actualPath = std::filesystem::temp_directory_path() / "rovanter_sample_scene_pressed.png";
    // Written before any comparison, so the picture is there to look at when the test fails.
    WriteFile(actualPath, EncodePNG(half.width, half.height, half.rgba));
    if (std::getenv("ROVANTER_UPDATE_REFERENCE")) {
        WriteFile(ReferencePath(), EncodePNG(half.width, half.height, half.rgba));
        GTEST_SKIP() << "reference written to " << ReferencePath();
    }
    const DecodedImage reference = DecodeImage(ReadFile(ReferencePath()));
    ASSERT_TRUE(reference.ok()) << ReferencePath() << ": " << reference.error;
    // Sizes are settled first: DifferentShare would otherwise index one picture by the other's
    // dimensions.
    ASSERT_EQ(reference.width, half.width);
    ASSERT_EQ(reference.height, half.height);
    // Anti-aliased glyph edges may differ a little between font library versions.
    EXPECT_LT(DifferentShare(half, reference, 24), 0.01) << "compare " << actualPath << " with " << ReferencePath();

    // Released at the same point, so that press and release together make one click; the counter
    // changes after the picture was taken and does not affect it.
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frame();
    EXPECT_EQ(h.Find("Canvas/Counter")->GetComponent<Text>()->text, "1 touche");
}

}  // namespace
