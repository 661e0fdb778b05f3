// A platform that sends tiny files which decode to gigabytes: the start-up of the real
// executable must refuse them from their headers and stay small. The peak resident memory of
// the child process is the kernel's own figure for it (wait4).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/scenario_tree.h"
#include "tests/support/temp_dir.h"

extern char** environ;

using namespace RovanterTest;

namespace {

void PutChunk(std::string& png, const char* type, const std::string& data) {
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A valid grey PNG of one colour: every row the same, deflated a row at a time, so neither the
// test nor the file ever holds the picture.
std::string OneColourPng(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>((v >> shift) & 0xFF));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);

    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::string row(width + 1, '\x90');
    row[0] = 0;  // filter: none
    std::string compressed;
    std::array<unsigned char, 1 << 16> out{};
    for (std::uint32_t y = 0; y < height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            compressed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    PutChunk(png, "IDAT", compressed);
    PutChunk(png, "IEND", "");
    return png;
}

struct MeasuredRun {
    int exitCode = -1;
    long peakKilobytes = 0;
    std::string log;
};

MeasuredRun RunMeasured(const TempDir& home, const std::vector<std::string>& arguments) {
    const std::string logFile = home / "stderr.log";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("ROVANTER_") || entry.starts_with("XDG_CONFIG_HOME=")) continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + (home / "config"));
    std::vector<std::string> args = {ROVANTER_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (auto& s : strings) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto argv = pointers(args);
    auto envp = pointers(env);
    MeasuredRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ROVANTER_BINARY, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    // The child's own peak (VmHWM), read until it has exited but is not yet reaped: the rusage
    // of a spawned child also counts what this test process had resident when it spawned it,
    // which grows with every test run before this one.
    while (true) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) break;
        if (info.si_pid != 0) break;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) run.peakKilobytes = std::max(run.peakKilobytes, std::atol(line.c_str() + 6));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(logFile);
    std::ostringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

TEST(PictureBombs, StartUpRefusesThemFromTheirHeadersAndStaysSmall) {
    TempDir home;
    const auto platform = home.Path() / "platform";
    WriteTreeToFolder(platform);
    std::filesystem::create_directories(platform / "api/date/scenario");
    std::ofstream(platform / "api/date/scenario/42") << "1";
    // The same start-up with the platform's own small pictures: what the executable itself
    // costs (its code, libraries and sanitizers grow with the program), so that the bound below
    // measures the pictures alone.
    TempDir plainHome;
    const MeasuredRun plain = RunMeasured(plainHome, {"--headless", "--platform", "file://" + platform.string(), "--scenario",
                                                      "42", "--data-dir", plainHome / "data", "--until", "Running"});
    ASSERT_EQ(plain.exitCode, 0) << plain.log;

    // Every picture the start-up decodes (template, shared, loot, scenario icon) and a scene
    // picture: 16384 x 16384, a gigabyte each once decoded.
    const std::string bomb = OneColourPng(16384, 16384);
    ASSERT_LT(bomb.size(), 2u * 1024 * 1024);
    for (const char* file : {"tpl-win.png", "shared.png", "gem.png", "icon.png", "card.png"})
        std::ofstream(platform / "files" / file, std::ios::binary) << bomb;

    const MeasuredRun run = RunMeasured(home, {"--headless", "--platform", "file://" + platform.string(), "--scenario",
                                               "42", "--data-dir", home / "data", "--until", "Running"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("16384 x 16384"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("too large"), std::string::npos) << run.log;
    std::cout << "peak resident memory of the start-up: " << run.peakKilobytes / 1024 << " MB, with ordinary pictures "
              << plain.peakKilobytes / 1024 << " MB\n";
    // One bomb decoded would add a gigabyte; reading five headers and refusing them adds nothing
    // worth counting.
    EXPECT_LT(run.peakKilobytes - plain.peakKilobytes, 64L * 1024) << run.log;
}

}  // namespace
