// The player's command line as a user meets it: the real executable, its exit code and the
// message it prints, one table per family (files for inspect, paths, options that cannot be
// followed, the last handler), and the options that do what they say.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"

namespace {

using RovanterTest::TempDir;

// Runs the built player as a child process and judges it from outside, by its exit code and what
// it writes to stderr. Player() composes a shell command with a controlled environment, sends
// stderr to a file in the test's own TempDir and returns both results in a PlayerRun. The refusal
// tests hand tables of Case rows to ExpectAll, which runs them one after another through Player().
// The remaining tests call Player() directly, and some look further: at the dynamic loader's trace
// in stderr, or at the PNG files a run leaves behind.
struct PlayerRun {
    int exitCode = -1;
    std::string err;
};

// `env` goes before the executable: variables for this run only. No settings file of the
// machine running the tests is read.
PlayerRun Player(const TempDir& home, const std::string& arguments, const std::string& env = "") {
    // Runs that share a home reuse this file. The shell truncates it at each start, so a run sees
    // only its own messages, but two runs in one home must not overlap.
    const std::string errFile = home / "stderr.txt";
    // `env` takes its assignments in order and the last one wins, so the caller's variables,
    // placed after the SDL defaults, can replace them: SDL_VIDEODRIVER=nonexistent overrides
    // offscreen. The shell splits the unquoted arguments at spaces, which is how one string
    // carries several options.
    const std::string command = "env -u ROVANTER_PLATFORM -u ROVANTER_DATA_DIR XDG_CONFIG_HOME=" + (home / "config") +
                                " SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy " + env +
                                " " ROVANTER_EXE " " + arguments + " >/dev/null 2>" + errFile;
    PlayerRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. Real exit
    // codes run from 0 to 255, so the -1 for an abnormal end matches no expected code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::ostringstream text;
    // When stderr is empty this inserts nothing and sets the failbit of `text`, yet str() still
    // returns "", which the help test compares against.
    text << in.rdbuf();
    run.err = text.str();
    return run;
}

// `message` is a fragment to be found somewhere in stderr, not the whole text, so rows can leave
// out the parts that vary, such as the temporary folder's path.
struct Case {
    const char* name;
    std::string arguments;
    int exitCode;
    std::string message;
};

// Uses EXPECT rather than ASSERT, so one failing row does not hide the rows after it. The row's
// name and the captured stderr go into the failure text.
void ExpectAll(const TempDir& home, const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        const PlayerRun run = Player(home, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
}

TEST(CommandLine, InspectRefusesWhatIsNotAStreamFileBeforeReadingIt) {
    TempDir home;
    // The unnamed stream opens and closes within this statement, which leaves a file of zero bytes
    // on disk before the player starts.
    std::ofstream(home / "empty.orvik");
    // Has enough bytes to get past the length check, so the refusal must come from the content.
    // The empty file covers the "too short" answer.
    std::ofstream(home / "notes.txt") << "Notes about a tour, long enough to hold a header's worth of bytes.\n";
    ExpectAll(home, {
                        {"a folder", "inspect " + home.Path().string(), 2, ": is a folder, not a file"},
                        {"an endless device", "inspect /dev/zero", 2, "/dev/zero: is not a regular file"},
                        {"text", "inspect " + (home / "notes.txt"), 2, "is not an MS-NRBF stream (it does not start with a stream header"},
                        {"an empty file", "inspect " + (home / "empty.orvik"), 2, "(0 bytes, too short)"},
                        {"a missing file", "inspect " + (home / "absent"), 2, "cannot open (No such file or directory)"},
                        {"no file at all", "inspect", 2, "FILE is required"},
                    });
}

TEST(CommandLine, EveryPathIsCheckedBeforeAnythingRuns) {
    TempDir home;
    // A regular file standing where a folder is needed: `file/shots` cannot be created because its
    // parent is not a directory.
    std::ofstream(home / "file") << "x";
    ExpectAll(home, {
                        {"missing microphone recording", "--headless --rehearse --microphone " + (home / "absent.raw"), 2,
                         "--microphone " + (home / "absent.raw") + ": no such file"},
                        {"screenshots folder that cannot be made", "--rehearse --screenshots /proc/x", 2,
                         "[error] [rovanter] --screenshots /proc/x: cannot make this folder"},
                        {"screenshots under a file", "--rehearse --screenshots " + (home / "file/shots"), 2,
                         "/file/shots: cannot make this folder"},
                        {"screenshot in a missing folder", "--screenshot " + (home / "absent/a.png"), 2,
                         "a.png: the folder " + (home / "absent") + " does not exist"},
                        {"screenshot onto a folder", "--screenshot " + home.Path().string(), 2, ": is a folder, not a file"},
                        {"data folder that cannot be made", "--scenario 1 --data-dir /proc/x", 2,
                         "--data-dir /proc/x: cannot make this folder"},
                        {"missing token file", "--scenario 1 --token-file " + (home / "absent"), 2,
                         "--token-file " + (home / "absent") + ": no such file"},
                        {"missing CA bundle", "--scenario 1 --ca-file " + (home / "absent"), 2, ": no such file"},
                        {"missing recorded walk", "--headless --location " + (home / "absent.gpx"), 2,
                         "--location " + (home / "absent.gpx") + ": no such file"},
                    });
}

TEST(CommandLine, OptionsThatWouldBeIgnoredAreRefused) {
    TempDir home;
    // The files these rows name are not created. The row with both --location and --gpsd expects
    // "excludes", so the clash of options has to be reported rather than the missing w.gpx. The
    // window sizes 0, -5 and 100000 fall on both sides of the accepted 1 to 16384.
    ExpectAll(home, {
                        {"unknown popup", "--headless --scene TemplatePreview --popup bogus", 2,
                         "--popup bogus: not a view of TemplatePreview (tutorial, win, lose, loot, pass, menu, settings)"},
                        {"unknown inventory view", "--headless --scene InventoryPreview --popup win", 2,
                         "--popup win: not a view of InventoryPreview (list, item, menu, settings)"},
                        {"popup the scene does not have", "--headless --scene Sample --popup win", 2,
                         "--popup win: not a view of Sample (menu, settings)"},
                        {"popup during a rehearsal", "--headless --rehearse --popup win", 2, "--popup does not go with --rehearse"},
                        {"replay speed without a walk", "--headless --location-speed 4", 2, "--location-speed requires --location"},
                        {"a walk and a daemon at once", "--headless --location " + (home / "w.gpx") + " --gpsd localhost", 2, "excludes"},
                        {"unknown scene", "--headless --scene Bogus", 2, "--scene Bogus: no such scene (Sample, TemplatePreview"},
                        {"window of nothing", "--window-size 0 0", 2,
                         "--window-size needs a width and a height of 1 to 16384 pixels, got 0 0"},
                        {"window of negative width", "--window-size -5 100", 2, "got -5 100"},
                        {"window too large", "--window-size 100000 100", 2, "got 100000 100"},
                        {"platform without a scenario", "--platform file:///tmp", 2, "--platform requires --scenario"},
                        {"data folder without a scenario", "--data-dir /tmp", 2, "--data-dir requires --scenario"},
                        {"offline without a scenario", "--offline", 2, "--offline requires --scenario"},
                        {"unknown log level", "--headless --log-level loud", 2, "--log-level: loud not in {debug,info,warning,error}"},
                        {"screenshots without a rehearsal", "--screenshots " + (home / "shots"), 2,
                         "--screenshots requires --rehearse"},
                        {"screenshot delay without a screenshot", "--screenshot-delay 1", 2,
                         "--screenshot-delay requires --screenshot"},
                        {"screenshot headless", "--headless --screenshot " + (home / "a.png"), 2,
                         "--screenshot needs the window; drop --headless"},
                        {"negative frames", "--headless --frames -3", 2, "--frames"},
                        {"unknown flag", "--bogus", 2, "--bogus"},
                    });
}

TEST(CommandLine, AnErrorNobodyCaughtEndsWithAMessageAndAnExitCode) {
    TempDir home;
    // Code 70 keeps an unexpected error apart from the 2 of a refused command line, and from the
    // -1 that Player() gives when the process did not exit normally.
    ExpectAll(home, {{"hidden test hook", "--throw-for-test", 70,
                      "[error] [rovanter] stopped by an unexpected error: the test hook threw"}});
}

TEST(CommandLine, HelpAndInspectStartNothing) {
    TempDir home;
    // A settings file that does not read and a display that does not exist: neither is touched.
    std::filesystem::create_directories(home.Path() / "config/rovanter");
    // Player() sets XDG_CONFIG_HOME to home/config, so this is placed under the configuration
    // folder the child is given.
    std::ofstream(home.Path() / "config/rovanter/settings") << "not a setting\n";
    for (const char* arguments : {"--help", "inspect --help"}) {
        const PlayerRun run = Player(home, arguments, "SDL_VIDEODRIVER=nonexistent");
        EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
        // An exact comparison, not a search: even a warning about the unreadable settings or the
        // display would fail here.
        EXPECT_EQ(run.err, "") << arguments;
    }
}

// Which libraries each command loads, as the dynamic loader reports them (linked or opened
// later): SDL, its sound mixer and its fonts only where a window opens, curl only where something
// is fetched, FFmpeg and OpenCV (and the hundreds of libraries behind them) only where a scene
// shows a camera or a video, so that --help, the menu or a headless start-up do not spend their
// first milliseconds loading what they do not use.
TEST(CommandLine, EachCommandLoadsOnlyTheLibrariesItUses) {
    TempDir home;
    // The flags are expectations in both directions: true means the libraries of that group must
    // appear in the loader's trace, false that they must not.
    struct Libraries {
        std::string arguments;
        bool window;
        bool network;
        bool media;
    };
    // A video file as the camera is decoded through the media module, a still picture is not;
    // an AR scene opens the module for its tracker whatever the camera.
    const std::string cameraClip = "--camera demo/files/ar/camera.mp4";
    // Both camera paths are relative and the child inherits the working directory, so the test has
    // to run from the folder that contains demo/.
    const std::string cameraPicture = "--camera demo/files/ar/target.jpg";
    const std::vector<Libraries> cases = {
        {"--help", false, false, false},
        {"--headless --frames 3", false, false, false},
        {"--headless --scene Memory --frames 3", false, false, false},
        {"check --scenario 2", false, true, false},
        {"--frames 3", true, false, false},
        {"--headless --scene Photobooth --frames 20 " + cameraPicture, false, false, false},
        {"--headless --scene Photobooth --frames 20 " + cameraClip, false, false, true},
        {"--headless --scene ScanAR --frames 20 " + cameraPicture, false, false, true},
    };
    // LD_DEBUG=files makes the glibc loader write a "file=..." line to stderr for the libraries it
    // handles, so run.err holds that trace mixed with the player's own messages. The variable is
    // set through `env`, so it does not reach the shell.
    for (const auto& c : cases) {
        const PlayerRun run = Player(home, c.arguments, "LD_DEBUG=files");
        // The trace can be very long, so a failure prints only its first 2000 characters.
        EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err.substr(0, 2000);
        for (const char* library : {"file=libSDL2-2.0.so.0", "file=libSDL2_mixer-2.0.so.0", "file=libSDL2_ttf-2.0.so.0"})
            EXPECT_EQ(run.err.find(library) != std::string::npos, c.window) << c.arguments << ": " << library;
        // OpenCV's own dependencies bring a curl of their own where the media libraries are loaded.
        if (!c.media) {
            // Compares presence with the flag: "check --scenario 2" must show libcurl, while
            // "--help" must not.
            EXPECT_EQ(run.err.find("file=libcurl.so.4") != std::string::npos, c.network) << c.arguments << ": libcurl";
        }
        // These are fragments of names: "file=libopencv_" matches whichever OpenCV module is
        // loaded, and the codecs entry has no "file=" so that it also matches behind a folder
        // path.
        for (const char* library : {"file=libopencv_", "file=libavcodec.so", "file=libavformat.so", "rovanter-media-codecs.so"})
            EXPECT_EQ(run.err.find(library) != std::string::npos, c.media) << c.arguments << ": " << library;
        // Only a gpsd source opens libgps (and the D-Bus and systemd libraries behind it).
        EXPECT_EQ(run.err.find("file=libgps.so"), std::string::npos) << c.arguments;
    }
}

TEST(CommandLine, AHeadlessRehearsalWithScreenshotsDrawsOffscreen) {
    TempDir home;
    // Even without a usable display setting: the rehearsal picks the offscreen driver itself.
    const PlayerRun run = Player(home, "--headless --rehearse --scenario 2 --screenshots " + (home / "shots"), "SDL_VIDEODRIVER=nonexistent");
    // Has to stop here on failure: the directory iterator below throws if the run never made the
    // shots folder.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("drawn offscreen"), std::string::npos) << run.err;
    // Counts only non-empty .png files, searching subfolders too. The && checks the extension
    // first, so file_size is not asked of a folder without that extension, which could throw.
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path() / "shots"))
        pictures += entry.path().extension() == ".png" && std::filesystem::file_size(entry.path()) > 0;
    EXPECT_GT(pictures, 0);
}

// Returns the picture as RGBA, four bytes per pixel. A gtest ASSERT cannot be used in a function
// that returns a value, so a failed decode is recorded and the caller still gets whatever rgba
// holds.
std::vector<std::uint8_t> Pixels(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const Engine::DecodedImage png = Engine::DecodeImage(bytes);
    EXPECT_TRUE(png.ok()) << file << ": " << png.error;
    return png.rgba;
}

// Counts the pixels whose red, green and blue differences add up to more than 12; alpha is
// ignored. Differences of 5, 4 and 3 add up to 12 and do not count, while 5, 4 and 4 do. The bytes
// are promoted to int before subtracting, so a negative difference does not wrap.
size_t DifferingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Pictures of unequal size cannot be compared pixel by pixel, so the larger one counts as
    // wholly different. This also keeps the loop from reading past the shorter buffer.
    if (a.size() != b.size()) return std::max(a.size(), b.size()) / 4;
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        differ += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 12;
    return differ;
}

TEST(CommandLine, AScreenshotWaitsForTheRequestedPopupToFinishOpening) {
    TempDir home;
    // The three runs share these options and differ only in when the picture is taken, so a
    // difference between the files comes from timing.
    const std::string common = " --scene TemplatePreview --popup win --window-size 240 320";
    for (const auto& [file, extra] : {std::pair{"default.png", ""}, std::pair{"first.png", " --screenshot-frames 1"},
                                      std::pair{"late.png", " --screenshot-delay 2"}}) {
        const PlayerRun run = Player(home, "--screenshot " + (home / file) + common + extra);
        ASSERT_EQ(run.exitCode, 0) << file << ": " << run.err;
    }
    const auto shown = Pixels(home / "default.png");
    // Four bytes make one pixel: a 240 by 320 picture has 307,200 bytes and 76,800 pixels, so the
    // limits below are 3,840 pixels for the first frame and 768 for the late one.
    const size_t all = shown.size() / 4;
    EXPECT_GT(DifferingPixels(shown, Pixels(home / "first.png")), all / 20) << "the first frame has no popup yet";
    // Waiting two seconds more must change almost nothing. A default picture taken while the popup
    // was still moving would differ from the late one by more than this one percent.
    EXPECT_LT(DifferingPixels(shown, Pixels(home / "late.png")), all / 100) << "the popup is fully open";
}

}  // namespace
