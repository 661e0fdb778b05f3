// The player's command line, defined once for both executables: `rovanter` (the front, which
// links nothing heavy, so that --help and inspect start in a few milliseconds) and the player
// it hands every other command to (see front_main.cpp).
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/sample_scene.h"
#include "app/startup_command.h"

namespace Rovanter::App {

inline constexpr int kBadCommandLine = 2;
inline constexpr int kUnexpectedError = 70;
inline constexpr int kMaxWindowSide = 16384;

struct PlayerOptions {
    bool headless = false;
    std::int64_t frames = -1;
    std::string screenshot;
    std::int64_t screenshotFrames = 0;
    double screenshotDelay = -1;
    bool landscape = false;
    bool software = false;
    bool physicsDebug = false;
    std::vector<int> windowSize;
    // The menu of scenarios, as a player starts it.
    std::string scene = "Menu";
    std::string popup;
    bool rehearse = false;
    std::string screenshotsDir;
    // A recording heard as the microphone (raw 16-bit mono PCM at 44.1 kHz), through SDL's disk
    // driver; the sound then goes nowhere.
    std::string microphone;
    bool throwForTest = false;
    // The lowest level logged: debug shows documents in full.
    std::string logLevel = "info";
};

struct CommandLine {
    CLI::App app{"Rovanter: plays location-based adventure scenarios"};
    PlayerOptions o;
    StartupOptions startup;
    std::string inspectFile;
    CLI::App* inspect = nullptr;
    // `check --scenario ID [--json]`: the report of what would hurt a player (the player runs it).
    CLI::App* check = nullptr;
    bool checkJson = false;
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;
};

// -1 when the command is to run; otherwise the exit code (0 after --help, kBadCommandLine after
// a parse error, both printed).
int Parse(CommandLine& line, int argc, char** argv);

// Whether the command opens a window, so that the windowed player runs it rather than the
// headless one: anything without --headless, and a headless rehearsal that keeps screenshots
// (they are drawn offscreen); never inspect or check.
bool NeedsWindow(const CommandLine& line);

// The last handler of both executables: runs `run`, and turns an exception nobody caught into
// a message on stderr and kUnexpectedError.
int RunGuarded(int (*run)(int, char**), int argc, char** argv);

// Everything the command line asks that cannot be done, checked before anything starts.
// `scenes`: every engine scene --scene may name (the player's own and one per game scene type).
std::vector<std::string> CheckCommandLine(const PlayerOptions& o, const StartupOptions& startup,
                                          std::span<const std::string_view> scenes);

}  // namespace Rovanter::App
