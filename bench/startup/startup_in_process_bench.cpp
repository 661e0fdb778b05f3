// Start-up from the cache to Running inside one process: the headless command's own path
// (RunStartup: the settings, the world with its scenes and services, the scenario database
// read from its cached files, the platform's date check, frames until Running), timed from the
// call to its return, repeated in one process after a first start has downloaded the scenario.
// The whole-process figure of bench_startup adds what this leaves out: exec, the dynamic
// loader, static initialisers and exit. The scenario is bench_startup's (300 files); its server
// keeps connections open and sends with TCP_NODELAY, on a thread of this process that sleeps
// but for the one date request of each start. What the player logs goes to /dev/null, as in
// the whole-process runs. Figures: median [range] of the repetitions; goal <= 20 ms.
// Usage: bench_startup_in_process [repetitions]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "app/startup_command.h"
#include "bench/common/bench_stats.h"
#include "engine/core/heap.h"
#include "bench/startup/bench_platform.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    Engine::KeepFreedHeap();  // as the players do
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    std::string tmpl = (fs::temp_directory_path() / "rovanter-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const fs::path root = tmpl;
    std::mt19937 random(7);
    Bench::MakeScenario(root / "platform", 7, 300, random);
    httplib::Server server;
    const std::string base = Bench::ServeFolder(server, root / "platform");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::setenv("ROVANTER_TOKEN", "bench-token", 1);

    Rovanter::App::StartupOptions options;
    options.scenario = 7;
    options.settings.platformBase = base;
    options.settings.dataDir = root / "data";

    const int savedStderr = ::dup(2);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 2);
    int failed = Rovanter::App::RunStartup(options);  // the download that fills the cache
    std::vector<double> ms;
    for (int r = 0; r < repetitions && failed == 0; ++r) {
        const auto start = std::chrono::steady_clock::now();
        failed = Rovanter::App::RunStartup(options);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ::dup2(savedStderr, 2);
    server.stop();
    thread.join();
    fs::remove_all(root);
    if (failed != 0) {
        std::fprintf(stderr, "start-up did not reach Running (exit %d)\n", failed);
        return 1;
    }
    const Bench::Spread s = Bench::Summarize(ms);
    std::printf("start from the cache to Running in process (300-file scenario), median [range] of %d: %s ms (goal <= 20 ms)\n",
                repetitions, Bench::Format(s, 2).c_str());
    Bench::PrintResult("startup_in_process", "ms", s);
    return 0;
}
