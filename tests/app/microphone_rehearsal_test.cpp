// The rehearsal of the festival scenario (its blow scene) with a recording fed as the
// microphone: a breath wins the blow scene by the microphone itself; a silent room leaves the
// solver to blow with the space bar, as a player whose breath is not heard would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

using namespace RovanterTest;

namespace {

// 16-bit mono at 44.1 kHz: a breath is loud noise over a low tone; a room is a faint hum.
void WriteRecording(const std::filesystem::path& file, double seconds, double amplitude) {
    // Bare samples without any header, in the machine's own byte order; binary mode keeps the
    // bytes as they are.
    std::ofstream f(file, std::ios::binary);
    // A fixed seed, so each run feeds exactly the same noise.
    std::uint32_t noise = 12345;
    // For the 40 seconds used below: 1,764,000 samples, or 3,528,000 bytes.
    const auto n = static_cast<size_t>(seconds * 44100);
    for (size_t i = 0; i < n; ++i) {
        // The unsigned product wraps at 32 bits, which serves as the generator's modulus.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits, scaled from 0..2^24-1 to the range from -1 up to just under 1.
        const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        // At amplitude 0.5 the sum stays within 0.503, so the breath is not clipped. At 0 only the
        // hum is left, about 98 out of 32767 at its peak.
        const double v = amplitude * (0.6 * white + 0.4 * std::sin(2 * 3.14159265358979 * 150 * static_cast<double>(i) / 44100)) +
                         0.003 * std::sin(2 * 3.14159265358979 * 50 * static_cast<double>(i) / 44100);
        // The clamp comes before the conversion, so a larger amplitude would flatten the peaks
        // instead of wrapping round to the other sign.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        f.write(reinterpret_cast<const char*>(&s), 2);
    }
}

struct RehearsalRun {
    int exitCode = -1;
    std::string out, log;
};

RehearsalRun Rehearse(const TempDir& home, const std::string& microphone) {
    // Variables inherited from the caller are dropped and both the settings and the data go under
    // `home`, so the outcome does not depend on the machine or on an earlier run.
    const std::string command = "env -u ROVANTER_PLATFORM -u ROVANTER_DATA_DIR -u SDL_AUDIODRIVER XDG_CONFIG_HOME=" + (home / "config") +
                                " " ROVANTER_BINARY " --headless --rehearse --scenario 7 --data-dir " + (home / "data") +
                                " --microphone " + microphone + " >" + (home / "out.log") + " 2>" + (home / "err.log");
    RehearsalRun run;
    const int status = std::system(command.c_str());
    // -1 stands for a command that did not end normally, which no exit code can be mistaken for.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    run.out = read(home / "out.log");
    run.log = read(home / "err.log");
    return run;
}

std::vector<std::string> BlowLines(const std::string& out) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("[rehearse] stage=") && line.find(" type=BlowGame") != std::string::npos) found.push_back(line);
    return found;
}

TEST(MicrophoneRehearsal, ABreathWinsTheBlowSceneByTheMicrophoneAndASilentRoomByTheSpaceBar) {
    struct Case {
        const char* name;
        double amplitude;
        bool byMicrophone;
    };
    for (const Case c : {Case{"breath", 0.5, true}, Case{"silent", 0.0, false}}) {
        SCOPED_TRACE(c.name);
        TempDir home;
        const std::string file = home / (std::string(c.name) + ".raw");
        WriteRecording(file, 40, c.amplitude);
        const RehearsalRun run = Rehearse(home, file);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
        const std::vector<std::string> lines = BlowLines(run.out);
        // Checked before the loop, which would pass without a single look if no line were found.
        EXPECT_EQ(lines.size(), 2u) << run.out << "both set-ups, scattered and placed";
        // The spaces around the field make it match as a whole, not as the start of a longer
        // value.
        for (const std::string& line : lines) EXPECT_NE(line.find(" outcome=won "), std::string::npos) << line;
        EXPECT_NE(run.log.find("[rovanter] the microphone hears"), std::string::npos);
        EXPECT_EQ(run.log.find("[SoundCaptor] no microphone"), std::string::npos) << "the recording is the microphone";
        // An equality of two booleans: the breath must produce this line and the silent room must
        // not, so a win by the space bar cannot pass for one by the microphone.
        EXPECT_EQ(run.log.find("[BlowGame] the microphone blows") != std::string::npos, c.byMicrophone) << run.log;
    }
}

TEST(MicrophoneRehearsal, TheHelpNamesTheMicrophoneOption) {
    TempDir home;
    const std::string out = home / "help.txt";
    ASSERT_EQ(std::system((std::string(ROVANTER_BINARY " --help >") + out).c_str()), 0);
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("--microphone"), std::string::npos);
}

}  // namespace
