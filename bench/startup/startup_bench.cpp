// Start-up figures of the player, each measured on the real executable (`rovanter`, which hands
// a headless command to rovanter-headless) as a whole process:
//   1. a first download of a 300-file scenario (files of 20 KB to 2 MB) from a loopback server,
//      against the curl command line fetching the same URLs one after another (curl reuses its
//      connection while the server keeps it open);
//   2. a start from the cache to Running (five a repetition);
//   3. the player's peak resident memory during the download (300 files and 100 files, to show
//      that it does not grow with the number of files) next to the idle player's (the menu, 60
//      frames without a window);
//   4. the time of `rovanter --help`, next to that of /bin/true, in turns.
// The server (a thread of this process) keeps every connection open and sends with TCP_NODELAY,
// so neither side waits on reconnections or delayed small writes of the server. Repetitions
// alternate whether curl or the player goes first; figures are medians with their range, ratios
// taken repetition by repetition. Timed runs are waited for without polling, so their times are
// not rounded to a polling step; memory is read in runs of its own, which poll the process.
// Usage: bench_startup [repetitions]
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/bench_stats.h"
#include "bench/startup/bench_platform.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Measure {
    double seconds = 0;
    long peakKiB = 0;
    int exitCode = -1;
};

// VmHWM of a running process: its own peak, unlike the rusage of a spawned child, which also
// counts what the parent had resident when it spawned it.
long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

enum class Watch { Time, Memory };

Measure Spawn(const std::vector<std::string>& args, Watch watch = Watch::Time) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Measure m;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return m;
    int status = 0;
    // Polled until the process has exited but is not yet reaped, so the last reading holds.
    siginfo_t info{};
    while (watch == Watch::Memory) {
        info.si_pid = 0;
        waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (info.si_pid != 0) break;
        m.peakKiB = std::max(m.peakKiB, PeakResidentKiB(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waitpid(pid, &status, 0);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

double CurlSequential(const std::string& base, int id, const std::vector<std::string>& paths,
                      const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    std::ofstream config(out / "urls.cfg");
    const std::string sid = std::to_string(id);
    std::vector<std::string> all = {"/api/scenario/" + sid, "/api/common-assets/" + sid, "/api/loots/" + sid};
    all.insert(all.end(), paths.begin(), paths.end());
    for (std::size_t i = 0; i < all.size(); ++i)
        config << "url = \"" << base << all[i] << "\"\noutput = \"" << (out / std::to_string(i)).string()
               << "\"\n";
    config.close();
    return Spawn({"/usr/bin/curl", "-s", "-f", "-K", (out / "urls.cfg").string()}).seconds;
}

std::vector<std::string> PlayerArgs(const std::string& base, int id, const fs::path& data) {
    return {ROVANTER_BINARY,    "--headless", "--platform",  base,      "--scenario",
            std::to_string(id), "--data-dir", data.string(), "--until", "Running"};
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::string tmpl = (fs::temp_directory_path() / "rovanter-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const fs::path root = tmpl;
    std::mt19937 random(7);
    auto files300 = Bench::MakeScenario(root / "platform", 7, 300, random);
    auto files100 = Bench::MakeScenario(root / "platform", 8, 100, random);
    std::uintmax_t bytes = 0;
    for (const auto& p : files300) bytes += fs::file_size(root / "platform" / p.substr(1));

    httplib::Server server;
    const std::string base = Bench::ServeFolder(server, root / "platform");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::setenv("ROVANTER_TOKEN", "bench-token", 1);

    std::vector<double> curl, player, ratio, cached, help, trueProcess;
    std::vector<double> peak300, peak100, idle;  // KiB
    for (int r = 0; r < repetitions; ++r) {
        double curlSeconds = 0;
        if (r % 2 == 1) curlSeconds = CurlSequential(base, 7, files300, root / "curl");
        fs::remove_all(root / "data");
        Measure download = Spawn(PlayerArgs(base, 7, root / "data"));
        if (download.exitCode != 0) {
            std::fprintf(stderr, "player download failed (exit %d)\n", download.exitCode);
            return 1;
        }
        if (r % 2 == 0) curlSeconds = CurlSequential(base, 7, files300, root / "curl");
        curl.push_back(curlSeconds);
        player.push_back(download.seconds);
        ratio.push_back(download.seconds / curlSeconds);
        for (int i = 0; i < 5; ++i) {
            Measure fromCache = Spawn(PlayerArgs(base, 7, root / "data"));
            if (fromCache.exitCode != 0) {
                std::fprintf(stderr, "player start from the cache failed (exit %d)\n", fromCache.exitCode);
                return 1;
            }
            cached.push_back(fromCache.seconds);
        }
        fs::remove_all(root / "data");
        peak300.push_back(static_cast<double>(Spawn(PlayerArgs(base, 7, root / "data"), Watch::Memory).peakKiB));
        fs::remove_all(root / "data100");
        peak100.push_back(static_cast<double>(Spawn(PlayerArgs(base, 8, root / "data100"), Watch::Memory).peakKiB));
        idle.push_back(static_cast<double>(Spawn({ROVANTER_BINARY, "--headless", "--frames", "60"}, Watch::Memory).peakKiB));
        // --help starts no window, font or network: it should cost about as much as any process.
        for (int i = 0; i < 10; ++i) {
            help.push_back(Spawn({ROVANTER_BINARY, "--help"}).seconds);
            trueProcess.push_back(Spawn({"/bin/true"}).seconds);
        }
    }
    server.stop();
    thread.join();
    fs::remove_all(root);

    const Bench::Spread c = Bench::Summarize(curl), p = Bench::Summarize(player), q = Bench::Summarize(ratio);
    const Bench::Spread fromCache = Bench::Summarize(cached);
    std::printf("300-file download (%.1f MB), median [range] of %d:\n", bytes / 1e6, repetitions);
    std::printf("  curl command line:           %s s\n", Bench::Format(c).c_str());
    std::printf("  player start-up to Running:  %s s  (%s x curl; goal <= 1.05x)\n", Bench::Format(p).c_str(), Bench::Format(q, 2).c_str());
    std::printf("start from the cache to Running: %s s\n", Bench::Format(fromCache).c_str());
    std::printf("rovanter --help as a whole process: %s s  (/bin/true %s s; goal <= 0.005 s)\n",
                Bench::Format(Bench::Summarize(help)).c_str(), Bench::Format(Bench::Summarize(trueProcess)).c_str());
    std::printf("peak resident memory (KiB): idle player %s, 100-file download %s, 300-file download %s\n",
                Bench::Format(Bench::Summarize(idle), 0).c_str(), Bench::Format(Bench::Summarize(peak100), 0).c_str(),
                Bench::Format(Bench::Summarize(peak300), 0).c_str());
    Bench::PrintResult("startup_download_player", "s", p);
    Bench::PrintResult("startup_download_curl", "s", c);
    Bench::PrintResult("startup_download_ratio", "x", q);
    Bench::PrintResult("startup_from_cache", "s", fromCache);
    Bench::PrintResult("help", "s", Bench::Summarize(help));
    Bench::PrintResult("true", "s", Bench::Summarize(trueProcess));
    Bench::PrintResult("idle_peak", "KiB", Bench::Summarize(idle));
    Bench::PrintResult("download_peak_300", "KiB", Bench::Summarize(peak300));
    Bench::PrintResult("download_peak_100", "KiB", Bench::Summarize(peak100));
    return 0;
}
