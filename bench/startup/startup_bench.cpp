// Start-up figures of the player, each measured on the real executable in its own process:
//   1. a first download of a 300-file scenario (files of 20 KB to 2 MB) from a loopback server,
//      against the curl command line fetching the same URLs one after another (curl reuses its
//      connection while the server keeps it open);
//   2. a start from the cache to Running;
//   3. the player's peak resident memory during the download (300 files and 100 files, to show
//      that it does not grow with the number of files) next to the idle player's.
//   4. the time of `rovanter --help`, next to that of /bin/true.
// The server keeps every connection open and sends with TCP_NODELAY, so neither side waits on
// reconnections or delayed small writes of the server. Repetitions alternate whether curl or
// the player goes first; figures are medians with their range, ratios taken repetition by
// repetition.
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

Measure Spawn(const std::vector<std::string>& args) {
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
    while (true) {
        info.si_pid = 0;
        waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (info.si_pid != 0) break;
        m.peakKiB = std::max(m.peakKiB, PeakResidentKiB(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    waitpid(pid, &status, 0);
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

void WriteFile(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << body;
}

// Sizes spread evenly on a log scale between 20 KB and 2 MB; a scenario of `count` of them in
// scenes of 30 assets.
std::vector<std::string> MakeScenario(const fs::path& root, int id, int count, std::mt19937& random) {
    std::uniform_real_distribution<double> logSize(std::log(20e3), std::log(2e6));
    std::vector<std::string> paths;
    std::string scenes;
    for (int i = 0; i < count; ++i) {
        std::string path = "/files/" + std::to_string(id) + "/f" + std::to_string(i) + ".bin";
        std::string body(static_cast<std::size_t>(std::exp(logSize(random))), '\0');
        for (auto& c : body) c = static_cast<char>(random());
        WriteFile(root / path.substr(1), body);
        paths.push_back(path);
        if (i % 30 == 0)
            scenes += std::string(i ? "]}," : "") + R"({"key":"scene)" + std::to_string(i / 30) +
                      R"(","type":"Memory","name":"S","order":)" + std::to_string(i / 30 + 1) +
                      R"(,"assets":[)";
        else
            scenes += ",";
        scenes += R"({"key":"a)" + std::to_string(i) + R"(","type":"Image","value":")" + path + "\"}";
    }
    scenes += "]}";
    const std::string sid = std::to_string(id);
    WriteFile(root / ("api/scenario/" + sid),
              R"({"id":")" + sid + R"(","name":"Bench","stages":[{"name":"One","order":1,"scenes":[)" +
                  scenes + "]}]}");
    WriteFile(root / ("api/common-assets/" + sid), "[]");
    WriteFile(root / ("api/loots/" + sid), "[]");
    WriteFile(root / ("api/date/scenario/" + sid), "1");
    return paths;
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
    auto files300 = MakeScenario(root / "platform", 7, 300, random);
    auto files100 = MakeScenario(root / "platform", 8, 100, random);
    std::uintmax_t bytes = 0;
    for (const auto& p : files300) bytes += fs::file_size(root / "platform" / p.substr(1));

    httplib::Server server;
    server.set_keep_alive_max_count(1000000);
    server.set_keep_alive_timeout(60);
    server.set_tcp_nodelay(true);
    server.set_mount_point("/", (root / "platform").string());
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    ::setenv("ROVANTER_TOKEN", "bench-token", 1);

    std::vector<double> curl, player, ratio, cached, help, trueProcess;
    long peak300 = 0, peak100 = 0, idle = 0;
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
        peak300 = std::max(peak300, download.peakKiB);
        Measure fromCache = Spawn(PlayerArgs(base, 7, root / "data"));
        cached.push_back(fromCache.seconds);
        fs::remove_all(root / "data100");
        peak100 = std::max(peak100, Spawn(PlayerArgs(base, 8, root / "data100")).peakKiB);
        idle = std::max(idle, Spawn({ROVANTER_BINARY, "--headless", "--frames", "60"}).peakKiB);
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
    std::printf(
        "peak resident memory: idle player %ld KiB, 100-file download %ld KiB, 300-file download %ld KiB\n",
        idle, peak100, peak300);
    Bench::PrintResult("startup_download_ratio", "x", q);
    Bench::PrintResult("startup_from_cache", "s", fromCache);
    return 0;
}
