/*
 * Defines the options, judges the values they received, and decides what kind of process the
 * command needs. The CommandLine constructor ties each option to a field, Parse fills those
 * fields, and NeedsWindow and CheckCommandLine then read them, so both make sense only after a
 * parse that returned -1. Parsing refuses what an option can judge by itself, such as a negative
 * frame count. CheckCommandLine looks at what depends on other options, on the list of scenes or
 * on the file system, and gathers its complaints instead of stopping at the first. RunGuarded
 * stands apart and wraps a whole run.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>

#include "app/inspect.h"
#include "app/inventory_preview_scene.h"
#include "app/sample_scene.h"
#include "app/template_preview_scene.h"

namespace Rovanter::App {
namespace {

// Builds the lists shown in error messages: "list" and "item" become "list, item", and an empty
// span gives an empty string.
std::string Join(std::span<const std::string_view> names) {
    std::string out;
    for (auto name : names) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// The menu's own views, and the in-scene menu that opens over any scene but the menu itself
// (app/menu knows them; the front does not link it).
constexpr std::string_view kMenuSceneName = "Menu";
// The order here is also the order in which a refused --popup lists the views.
constexpr std::string_view kMenuViews[] = {"loading", "info", "uninstall"};
constexpr std::string_view kInSceneMenuViews[] = {"menu", "settings"};

// The views --popup may name for the chosen scene.
std::vector<std::string_view> ViewsOf(const std::string& scene) {
    // The menu returns early because the in-scene menu cannot open over it, so "settings" is
    // refused for Menu and "loading" for every other scene.
    if (scene == kMenuSceneName) return {std::begin(kMenuViews), std::end(kMenuViews)};
    std::vector<std::string_view> views(std::begin(kInSceneMenuViews), std::end(kInSceneMenuViews));
    if (scene == Rovanter::kTemplatePreviewSceneName)
        views.insert(views.begin(), Rovanter::kPreviewPopups.begin(), Rovanter::kPreviewPopups.end());
    // Inserting at the front puts a preview's own views before the shared ones: for the inventory
    // preview the result is list, item, menu, settings.
    if (scene == Rovanter::kInventoryPreviewSceneName)
        views.insert(views.begin(), Rovanter::kInventoryPreviewViews.begin(), Rovanter::kInventoryPreviewViews.end());
    return views;
}

// A folder the player will write into: made now if missing, so that a bad path is reported
// before anything runs rather than as an exception halfway through.
std::string CheckWritableFolder(const std::string& flag, const std::filesystem::path& folder) {
    // The error_code overloads keep a bad path from throwing. Success is judged by is_directory
    // and not by what create_directories returns, since that returns false for a folder that was
    // already there.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return flag + " " + folder.string() + ": cannot make this folder" + (ec ? " (" + ec.message() + ")" : "");
    // Adding an entry to a folder takes both write and search permission, hence the two flags.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return flag + " " + folder.string() + ": this folder is not writable";
    return {};
}

// Unlike CheckWritableFolder this creates nothing: the folder that is to hold the file must
// already exist.
std::string CheckWritableFile(const std::string& flag, const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return flag + " " + file.string() + ": is a folder, not a file";
    // A bare name such as "shot.png" has an empty parent path, which stands for the current
    // folder; "out/shot.png" gives "out".
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return flag + " " + file.string() + ": the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return flag + " " + file.string() + ": the folder " + folder.string() + " is not writable";
    return {};
}

// is_regular_file follows symbolic links, so a link to a file passes, while a folder gets the same
// "no such file" answer as a missing path.
std::string CheckReadableFile(const std::string& flag, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return flag + " " + file.string() + ": no such file";
    if (::access(file.c_str(), R_OK) != 0) return flag + " " + file.string() + ": this file is not readable";
    return {};
}

}  // namespace

// An empty result means the run may go ahead. The check is not free of side effects: the folders
// for --screenshots and --data-dir are created on the way, even when another option is refused.
std::vector<std::string> CheckCommandLine(const PlayerOptions& o, const StartupOptions& startup,
                                          std::span<const std::string_view> scenes) {
    std::vector<std::string> errors;
    // The path checks return an empty string for success, so their results can be passed in
    // directly and only real messages are kept.
    auto add = [&](std::string e) {
        if (!e.empty()) errors.push_back(std::move(e));
    };
    // An empty vector means that --window-size was not given. Both sides must lie in 1 to 16384:
    // 800 0 is refused, 16384 1 passes.
    if (o.windowSize.size() == 2 && (std::ranges::any_of(o.windowSize, [](int v) { return v < 1 || v > kMaxWindowSide; })))
        add("--window-size needs a width and a height of 1 to " + std::to_string(kMaxWindowSide) + " pixels, got " +
            std::to_string(o.windowSize[0]) + " " + std::to_string(o.windowSize[1]));
    if (std::ranges::find(scenes, o.scene) == scenes.end())
        add("--scene " + o.scene + ": no such scene (" + Join(scenes) + ")");
    if (!o.popup.empty()) {
        const auto views = ViewsOf(o.scene);
        // At most one complaint about --popup comes out of this chain, and the clash with
        // --rehearse goes first because the scene's views do not matter then.
        if (o.rehearse) add("--popup does not go with --rehearse, which plays the scenes itself");
        else if (views.empty()) add("--popup " + o.popup + ": the scene " + o.scene + " has no popups (try --scene " +
                                    Rovanter::kTemplatePreviewSceneName + " or " + Rovanter::kInventoryPreviewSceneName + ")");
        else if (std::ranges::find(views, o.popup) == views.end())
            add("--popup " + o.popup + ": not a view of " + o.scene + " (" + Join(views) + ")");
    }
    if (o.headless && !o.screenshot.empty()) add("--screenshot needs the window; drop --headless");
    if (!o.screenshot.empty()) add(CheckWritableFile("--screenshot", o.screenshot));
    if (!o.screenshotsDir.empty()) add(CheckWritableFolder("--screenshots", o.screenshotsDir));
    if (const auto& dir = startup.settings.dataDir) add(CheckWritableFolder("--data-dir", *dir));
    if (!o.microphone.empty()) add(CheckReadableFile("--microphone", o.microphone));
    if (const auto& file = startup.settings.tokenFile) add(CheckReadableFile("--token-file", *file));
    if (const auto& file = startup.settings.caFile) add(CheckReadableFile("--ca-file", *file));
    if (const auto& file = startup.settings.locationFile) add(CheckReadableFile("--location", *file));
    return errors;
}

// The options write straight into this object's fields through references, so the object has to
// stay where it was built for as long as `app` is used.
CommandLine::CommandLine() {
    app.add_flag("--headless", o.headless, "Run without a window");
    // Zero is accepted but a negative number is not, so the default of -1 can only mean that the
    // option was not given.
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    // The handle is kept so that the two timing options below can require --screenshot; alone they
    // are a parse error.
    CLI::Option* screenshot =
        app.add_option("--screenshot", o.screenshot, "Write what the window shows to this PNG file, then quit");
    app.add_option("--screenshot-frames", o.screenshotFrames, "Take the screenshot at this frame (default: once the --popup view is open, else the first)")
        ->check(CLI::PositiveNumber)
        ->needs(screenshot);
    app.add_option("--screenshot-delay", o.screenshotDelay, "Take the screenshot after this many seconds of game time")
        ->check(CLI::NonNegativeNumber)
        ->needs(screenshot);
    app.add_flag("--landscape", o.landscape, "Hold the phone sideways");
    app.add_flag("--software", o.software, "Draw without the GPU");
    app.add_flag("--physics-debug", o.physicsDebug, "Outline physics colliders and mark their contacts");
    // Taking exactly two values lets CheckCommandLine recognise the option by the size of the
    // vector. The range is left to that later check.
    app.add_option("--window-size", o.windowSize, "Window width and height in pixels")->expected(2);
    app.add_option("--scene", o.scene, "Engine scene to show: Menu (default), Sample, TemplatePreview, InventoryPreview, Playground, EndScreenPreview, or any game's scene type (Lantern, ...)");
    app.add_option("--popup", o.popup, "Open a view of a preview: tutorial, win, lose, loot or pass (TemplatePreview); list or item (InventoryPreview); "
                   "loading, info or uninstall (Menu); menu or settings (the in-scene menu, over any scene)");
    CLI::Option* rehearse =
        app.add_flag("--rehearse", o.rehearse, "Play the --scenario, or every scenario of the menu each from a clean data folder, scene after scene through touches, then quit (exit 1 if one is not played through)");
    app.add_option("--screenshots", o.screenshotsDir,
                   "With --rehearse: a PNG of each solved scene in this folder (with --headless, drawn offscreen)")
        ->needs(rehearse);
    app.add_option("--microphone", o.microphone,
                   "Hear this recording (raw 16-bit mono PCM at 44.1 kHz) as the microphone; the sound then goes nowhere");
    app.add_option("--log-level", o.logLevel,
                   "Lowest level logged: debug (documents in full), info (default), warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    // Lets the tests prove that an exception nobody catches still ends in a message and an exit code.
    app.add_flag("--throw-for-test", o.throwForTest)->group("");
    // The subcommand pointers belong to `app`. They are kept so that callers can ask after parsing
    // whether a subcommand was given.
    inspect = AddInspect(app, inspectFile);
    check = app.add_subcommand("check", "Read a scenario (--scenario ID, the same platform options) without playing it and report "
                                        "what would hurt a player; exit 1 when something would stop one");
    check->add_flag("--json", checkJson, "The report as JSON, for tools");
    // The scenario and platform options are the player's own, given after the command.
    check->fallthrough();
    AddStartupOptions(app, startup);
}

// The std::exception handler comes first because only there is a message to print; anything else
// thrown gets the plain line. Both paths end in exit code 70, while a normal return passes through
// the code of `run`.
int RunGuarded(int (*run)(int, char**), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[error] [rovanter] stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[error] [rovanter] stopped by an unexpected error\n");
    }
    return kUnexpectedError;
}

// Testing a subcommand as a bool tells whether it was on the command line. With --headless alone
// the answer is false; with --headless --rehearse --screenshots out it is true.
bool NeedsWindow(const CommandLine& line) {
    if (*line.inspect || *line.check) return false;
    return !line.o.headless || (line.o.rehearse && !line.o.screenshotsDir.empty());
}

int Parse(CommandLine& line, int argc, char** argv) {
    try {
        line.app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as a ParseError too, with exit code 0, and exit() prints the text
        // for both cases. Its various non-zero codes are folded into kBadCommandLine.
        return line.app.exit(e) == 0 ? 0 : kBadCommandLine;
    }
    return -1;
}

}  // namespace Rovanter::App
