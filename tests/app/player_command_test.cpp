/*
 * Runs the player's executable through the shell and judges it from outside, by its exit code and
 * by the PNG it leaves. Screenshots are taken after a number of frames, after a delay and in
 * landscape, then decoded to check size and background. The other test separates headless runs,
 * which must work without a video driver, from those that need a window.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/texture.h"

namespace {

int RunPlayer(const std::string& arguments) {
    // The last argument, 0, keeps a driver already chosen in the environment; the child process
    // inherits whichever is set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const int status = std::system((std::string(ROVANTER_EXE) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ShotCase {
    const char* name;
    const char* options;
    int width, height;
};

TEST(PlayerCommand, ScreenshotOptionsPhotographTheWindowAndQuit) {
    const ShotCase cases[] = {
        {"after frames", "--screenshot-frames 3 --window-size 300 400", 300, 400},
        {"after game time", "--screenshot-delay 0.25 --window-size 300 400", 300, 400},
        {"landscape", "--landscape --window-size 400 300", 400, 300},
    };
    for (const auto& c : cases) {
        // The process id keeps test processes running side by side from sharing a file; the cases
        // here reuse one name, and each removes it after reading.
        const auto path = std::filesystem::temp_directory_path() / ("rovanter_cli_" + std::to_string(::getpid()) + ".png");
        ASSERT_EQ(RunPlayer("--scene Sample --screenshot " + path.string() + " " + c.options), 0) << c.name;
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        std::filesystem::remove(path);
        const Engine::DecodedImage png = Engine::DecodeImage(bytes);
        ASSERT_TRUE(png.ok()) << c.name << ": " << png.error;
        EXPECT_EQ(png.width, c.width) << c.name;
        EXPECT_EQ(png.height, c.height) << c.name;
        // The sample scene's cream background fills the middle of the window.
        const size_t middle = (static_cast<size_t>(png.height / 2) * static_cast<size_t>(png.width) + 2) * 4;
        // For 300 x 400 the index is (200 * 300 + 2) * 4 = 240008, the red byte of the third pixel
        // in row 200.
        EXPECT_GT(png.rgba[middle], 200) << c.name;
    }
}

TEST(PlayerCommand, HeadlessNeedsNoVideoAndAScreenshotNeedsTheWindow) {
    EXPECT_EQ(RunPlayer("--headless --frames 5"), 0);
    // Set in front of the command, the variable applies to that run alone and overrides the driver
    // set by RunPlayer.
    EXPECT_EQ(std::system((std::string("SDL_VIDEODRIVER=nonexistent ") + ROVANTER_EXE + " --headless --frames 5 2>/dev/null").c_str()), 0);
    EXPECT_NE(RunPlayer("--headless --screenshot /tmp/never.png"), 0);
    EXPECT_NE(std::system((std::string("SDL_VIDEODRIVER=nonexistent ") + ROVANTER_EXE + " --frames 5 2>/dev/null").c_str()), 0)
        << "without a display the window cannot open, and the player says so";
}

}  // namespace
