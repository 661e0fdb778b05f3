// The start-up's flags, apart from the start-up itself: the command line is defined where
// nothing heavy is linked (see command_line.h).
#include "app/startup_command.h"

namespace Rovanter::App {
namespace {

// Options without a default stay empty unless given, so the weaker settings sources still apply.
template <class T>
CLI::Option* AddOptional(CLI::App& app, const std::string& name, std::optional<T>& target, const std::string& help) {
    // CLI11 calls the function only when the option is given, which leaves the target empty
    // otherwise. The target is captured by reference, so the options structure must outlive the
    // parsing.
    return app.add_option_function<T>(
        name, [&target](const T& value) { target = value; }, help);
}

}  // namespace

// The order of registration matters here: an option's place before, inside or after the counted
// block decides whether it can be used without --scenario.
void AddStartupOptions(CLI::App& app, StartupOptions& o) {
    AddOptional(app, "--camera", o.settings.cameraFile, "A picture or video file shown as the camera (default: the machine's cameras)");
    CLI::Option* scenario =
        AddOptional(app, "--scenario", o.scenario, "Start this scenario (platform id) and stop at --until");
    // Counted after --scenario is added, so that option does not end up needing itself, and
    // --camera stays usable alone.
    const auto before = app.get_options().size();
    // The check refuses other names while the command line is parsed, before RunStartup looks the
    // state up in its table.
    app.add_option("--until", o.until,
                   "State at which start-up counts as done: None, WaitingForSession, "
                   "LoadingAssets or Running (default)")
        ->check(CLI::IsMember({"None", "WaitingForSession", "LoadingAssets", "Running"}));
    AddOptional(app, "--platform", o.settings.platformBase,
                "Content platform base address (https://..., or file:// for a folder tree; default: the "
                "bundled demo)");
    AddOptional(app, "--data-dir", o.settings.dataDir,
                "Persistent data folder (default: the XDG data folder)");
    AddOptional(app, "--token-file", o.settings.tokenFile,
                "File holding the platform access token (otherwise ROVANTER_TOKEN)");
    AddOptional(app, "--ca-file", o.settings.caFile, "PEM bundle trusted instead of the system store");
    AddOptional(app, "--connect-timeout-ms", o.settings.connectTimeoutMs, "Connect timeout in milliseconds");
    AddOptional(app, "--low-speed-time-s", o.settings.lowSpeedTimeSeconds,
                "Seconds a transfer may stall before it fails");
    AddOptional(app, "--max-file-bytes", o.settings.maxFileBytes, "Largest file accepted from the platform");
    AddOptional(app, "--max-picture-side", o.settings.maxPictureSide,
                "Longest side in pixels of a picture that is decoded (default 4096)");
    AddOptional(app, "--picture-budget-bytes", o.settings.pictureBudgetBytes,
                "Most memory all decoded pictures may take together (default 256 MiB)");
    app.add_flag("--offline", o.settings.offline, "The device reports no internet");
    app.add_flag("--force-update", o.forceUpdate, "Download even when the cache is up to date");
    const auto options = app.get_options();
    // Covers what was added since the count. If three options existed then, before is 3 and the
    // loop starts at index 3, which is --until, and ends with --force-update. A new option that
    // only makes sense with --scenario belongs above this loop; one placed below it works alone.
    for (size_t i = before; i < options.size(); ++i) options[i]->needs(scenario);
    // Where the map's tiles and the player's position come from: the menu's scenarios too.
    AddOptional(app, "--tile-url", o.settings.tileUrl,
                "Map tile address with {z}, {x} and {y} (http, https or file; default: the platform's own tiles)");
    AddOptional(app, "--gpsd", o.settings.gpsd, "Take the position from the gpsd daemon at HOST:PORT");
    CLI::Option* location =
        AddOptional(app, "--location", o.settings.locationFile, "Replay the position from a recorded NMEA or GPX track");
    // The speed only means something for a recorded track, so giving it without --location is a
    // parse error.
    AddOptional(app, "--location-speed", o.settings.locationSpeed, "With --location: replay this many times faster (default 1)")
        ->needs(location);
    // The position has one source, either the daemon or the recording. CLI11 looks the other
    // option up by name here, so --gpsd must already be registered.
    location->excludes("--gpsd");
}

}  // namespace Rovanter::App
