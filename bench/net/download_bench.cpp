// Sequential download of a scenario-sized set of files (300 files of 20 KB to 2 MB) from a
// loopback server: our client streaming each body to a file through PersistentDownloadHandler,
// against the curl command line given the same URLs one after another (curl reuses its
// connection while the server keeps it open). Also reports the resident memory of the idle
// process and its peak while downloading, after a tenth of the files and after all of them:
// streaming holds only the body in flight, so the peak must not grow with the number of files.
//
// The server runs in a child process (forked before any thread exists), so the figures are the
// client's alone. It keeps every connection open for as many requests as come and sends with
// TCP_NODELAY: a server that closes after a few requests, or delays small writes, puts its own
// stalls into both figures. Our client is made once, so its connection serves every round, as
// the player's serves its whole download; curl is a new process each round and connects once
// in it (the process start is in its figure, a few milliseconds of the hundreds). Rounds
// alternate who goes first; each figure is the median of the rounds with their range, and the
// ratio is taken round by round. Goal: ours <= 1.05 x curl.
// Usage: net_download_bench [file count] [rounds]
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/common/bench_stats.h"
#include "engine/net/http_client.h"
#include "engine/net/persistent_download_handler.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::size_t> FileSizes(int count) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::size_t> size(20 * 1024, 2 * 1024 * 1024);
    std::vector<std::size_t> sizes(count);
    for (auto& s : sizes) s = size(rng);
    return sizes;
}

// Child process: writes the files, serves them, never returns.
[[noreturn]] void Serve(const fs::path& root, const std::vector<std::size_t>& sizes, int portPipe) {
    fs::create_directories(root);
    std::string block(2 * 1024 * 1024 + 1, '\0');
    std::mt19937 rng(7);
    for (auto& c : block) c = static_cast<char>(rng());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        std::ofstream(root / ("asset" + std::to_string(i)), std::ios::binary).write(block.data() + i % 977, sizes[i]);
    httplib::Server server;
    server.set_keep_alive_max_count(1000000);
    server.set_keep_alive_timeout(60);
    server.set_tcp_nodelay(true);
    server.set_mount_point("/", root.string());
    int port = server.bind_to_any_port("127.0.0.1");
    if (write(portPipe, &port, sizeof port) != sizeof port) _exit(1);
    close(portPipe);
    server.listen_after_bind();
    _exit(0);
}

long StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return -1;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct OurRun {
    double seconds = 0;
    long peakAfterTenthKiB = 0;
    long peakAfterAllKiB = 0;
};

OurRun DownloadWithOurClient(Engine::HttpClient& client, const std::vector<std::string>& urls, const fs::path& out) {
    OurRun run;
    auto start = Clock::now();
    for (std::size_t i = 0; i < urls.size(); ++i) {
        auto handler = std::make_unique<Engine::PersistentDownloadHandler>((out / std::to_string(i)).string());
        Engine::HttpRequest r = client.Get(urls[i], {}, std::move(handler));
        while (!r.IsDone()) client.Wait(100);
        if (r.Result() != Engine::RequestResult::Success) {
            std::fprintf(stderr, "download %zu failed: %s\n", i, r.Error().c_str());
            std::exit(1);
        }
        if (i + 1 == urls.size() / 10) run.peakAfterTenthKiB = StatusKiB("VmHWM:");
    }
    run.seconds = Seconds(Clock::now() - start);
    run.peakAfterAllKiB = StatusKiB("VmHWM:");
    return run;
}

double DownloadWithCurl(const std::vector<std::string>& urls, const fs::path& out) {
    std::vector<std::string> args = {"curl", "--silent", "--show-error", "--fail"};
    for (std::size_t i = 0; i < urls.size(); ++i) {
        args.push_back("-o");
        args.push_back((out / std::to_string(i)).string());
        args.push_back(urls[i]);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp("curl", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = Seconds(Clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "curl failed (status %d)\n", status);
        std::exit(1);
    }
    return seconds;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both downloads hold the same bytes, and as many as the server has.
bool SameFiles(const fs::path& a, const fs::path& b, int count, std::uintmax_t expected) {
    std::uintmax_t total = 0;
    for (int i = 0; i < count; ++i) {
        std::string x = ReadAll(a / std::to_string(i));
        if (x != ReadAll(b / std::to_string(i))) return false;
        total += x.size();
    }
    return total == expected;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const auto sizes = FileSizes(count);
    std::string tmpl = (fs::temp_directory_path() / "rovanter-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const fs::path root = tmpl;

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    pid_t server = fork();
    if (server == 0) {
        close(pipeFds[0]);
        Serve(root / "platform", sizes, pipeFds[1]);
    }
    close(pipeFds[1]);
    int port = 0;
    if (read(pipeFds[0], &port, sizeof port) != sizeof port) return 1;
    close(pipeFds[0]);

    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::vector<std::string> urls;
    std::uintmax_t expected = 0;
    for (int i = 0; i < count; ++i) {
        urls.push_back(base + "/asset" + std::to_string(i));
        expected += sizes[i];
    }

    Engine::HttpSettings settings;
    settings.platformBase = base;
    Engine::HttpClient client(settings);
    const long idleRss = StatusKiB("VmRSS:");
    const long idlePeak = StatusKiB("VmHWM:");

    std::vector<double> ours, curl, ratio;
    long peakTenth = 0, peakAll = 0;
    for (int round = 0; round < rounds + 1; ++round) {
        fs::path oursOut = root / ("ours" + std::to_string(round));
        fs::path curlOut = root / ("curl" + std::to_string(round));
        fs::create_directories(oursOut);
        fs::create_directories(curlOut);
        // Alternate who goes first, so neither always pays for the other's disk write-back.
        double curlSeconds = 0;
        if (round % 2 == 1) curlSeconds = DownloadWithCurl(urls, curlOut);
        OurRun run = DownloadWithOurClient(client, urls, oursOut);
        if (round % 2 == 0) curlSeconds = DownloadWithCurl(urls, curlOut);
        // The first round warms the server's page cache and is not counted; its memory figures
        // are the ones reported, as later rounds include the byte comparison's buffers.
        if (round == 0) {
            peakTenth = run.peakAfterTenthKiB, peakAll = run.peakAfterAllKiB;
            if (!SameFiles(oursOut, curlOut, count, expected)) {
                std::fprintf(stderr, "the two downloads differ\n");
                return 1;
            }
        } else {
            ours.push_back(run.seconds);
            curl.push_back(curlSeconds);
            ratio.push_back(run.seconds / curlSeconds);
        }
        fs::remove_all(oursOut);
        fs::remove_all(curlOut);
    }

    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    fs::remove_all(root);

    const Bench::Spread o = Bench::Summarize(ours), c = Bench::Summarize(curl), r = Bench::Summarize(ratio);
    std::printf("files: %d, %.1f MiB in all, %d rounds (median [range])\n", count, expected / 1048576.0, rounds);
    std::printf("our client:  %s s\n", Bench::Format(o).c_str());
    std::printf("curl (CLI):  %s s\n", Bench::Format(c).c_str());
    std::printf("ratio:       %s x curl (goal <= 1.05: %s)\n", Bench::Format(r, 2).c_str(), r.median <= 1.05 ? "met" : "missed");
    std::printf("memory idle: %ld KiB resident (peak so far %ld KiB)\n", idleRss, idlePeak);
    std::printf("peak during download: %ld KiB after %d files, %ld KiB after all %d\n", peakTenth,
                count / 10, peakAll, count);
    Bench::PrintResult("download_ours", "s", o);
    Bench::PrintResult("download_curl", "s", c);
    Bench::PrintResult("download_ratio", "x", r);
    return 0;
}
