// `rovanter`: the command line's front. It answers --help and runs inspect itself, refuses a
// command line that does not parse, and hands everything else to a player beside it, with the
// same arguments: rovanter-player when the command opens a window, rovanter-headless when it
// does not. The front links neither SDL, nor fonts, nor the network, and the headless player no
// SDL: a process that loads a hundred libraries spends tens of milliseconds before main.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/inspect.h"

namespace {

int Run(int argc, char** argv) {
    using namespace Rovanter::App;
    CommandLine line;
    if (const int code = Parse(line, argc, argv); code >= 0) return code;
    if (*line.inspect) return RunInspect(line.inspectFile);

    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto player = (ec ? std::filesystem::path(argv[0]) : self).parent_path() /
                        (NeedsWindow(line) ? "rovanter-player" : "rovanter-headless");
    argv[0] = const_cast<char*>(player.c_str());
    ::execv(player.c_str(), argv);
    std::fprintf(stderr, "[error] [rovanter] cannot start the player %s: %s\n", player.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) { return Rovanter::App::RunGuarded(Run, argc, argv); }
