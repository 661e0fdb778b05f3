// The player's settings: which content platform to use and how to talk to it, and where to keep
// its data. Sources, weakest first: built-in defaults, the settings file
// ($XDG_CONFIG_HOME/rovanter/settings, "key = value" lines, "#" comments), environment variables,
// command-line flags. Parsing flags is the app's job; it hands them over as SettingsOverrides.
//
//   file key            environment                   flag
//   platform            ROVANTER_PLATFORM             --platform URL
//   ca_file             ROVANTER_CA_FILE              --ca-file FILE
//   data_dir            ROVANTER_DATA_DIR             --data-dir DIR
//   connect_timeout_ms  ROVANTER_CONNECT_TIMEOUT_MS   --connect-timeout-ms N
//   low_speed_time_s    ROVANTER_LOW_SPEED_TIME_S     --low-speed-time-s N
//   max_file_bytes      ROVANTER_MAX_FILE_BYTES       --max-file-bytes N
//   max_picture_side    ROVANTER_MAX_PICTURE_SIDE     --max-picture-side N
//   picture_budget_bytes ROVANTER_PICTURE_BUDGET_BYTES --picture-budget-bytes N
//   tile_url            ROVANTER_TILE_URL             --tile-url TEMPLATE
//   steady_geofence     ROVANTER_STEADY_GEOFENCE      (true or false)
//   gpsd                ROVANTER_GPSD                 --gpsd HOST:PORT
//   test_mode_fingers   (six finger counts, "1,2,3,4,3,2": the map's hidden test mode)
//                                                     --location FILE, --location-speed X
//   (access token)      ROVANTER_TOKEN                --token-file FILE
//                                                     --offline
//   scenario            (one line per scenario of the menu, see ScenarioListing)
//
// The access token never comes from the settings file or from a flag's value (both show up in
// places a secret must not: backups, process lists, shell history). It is never logged.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http_settings.h"

namespace Engine {

// One entry of the menu's list. In the settings file:
//   scenario = ID | title | subtitle | description | picture file | download size in bytes
// The fields after the title may be left out or empty. The first "scenario" line of the file
// replaces the built-in list (the bundled demo scenarios).
struct ScenarioListing {
    int id = 0;
    std::string title;
    std::string subtitle;
    std::string description;
    std::filesystem::path picture;  // empty: the menu draws one
    std::optional<std::uint64_t> downloadBytes;  // none: not known before the download
};

// The bundled demo scenarios.
std::vector<ScenarioListing> DefaultScenarioListings();

struct Settings {
    std::string platformBase;  // default: the bundled demo platform (file://)
    std::string token;
    std::string caFile;
    std::filesystem::path dataDir;  // empty: the XDG data folder
    long connectTimeoutMs = 15000;
    long lowSpeedTimeSeconds = 30;
    std::uint64_t maxFileBytes = 512ull * 1024 * 1024;
    // Pictures: longest side decoded, and the sum of decoded RGBA bytes (see PictureLimits).
    int maxPictureSide = 4096;
    std::uint64_t pictureBudgetBytes = 256ull * 1024 * 1024;
    bool offline = false;
    // A picture or video file shown as the camera (desktop play, rehearsal); empty: the devices.
    std::filesystem::path cameraFile;
    std::vector<ScenarioListing> scenarios = DefaultScenarioListings();
    // The map: the tile address ("{z}", "{x}", "{y}"; http, https or file; empty: the
    // platform's own tiles), the steady geofence rule for real GPS, and where the position
    // comes from: a gpsd daemon (host:port), or a recorded NMEA or GPX track replayed
    // `locationSpeed` times faster. Neither: the desktop's stand-ins (touch, arrow keys).
    std::string tileUrl;
    bool steadyGeofence = false;
    std::string gpsd;
    std::filesystem::path locationFile;
    double locationSpeed = 1;
    // The finger counts, phase by phase, that open the map's hidden test mode (none: the map's own).
    std::optional<std::array<int, 6>> testModeFingers;

    // The value of the "authorization" header of the document requests.
    std::string AuthorizationHeaderValue() const { return "Bearer " + token; }
    HttpSettings Http() const;
};

struct SettingsOverrides {
    std::optional<std::string> platformBase;
    std::optional<std::string> caFile;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> tokenFile;
    std::optional<long> connectTimeoutMs;
    std::optional<long> lowSpeedTimeSeconds;
    std::optional<std::uint64_t> maxFileBytes;
    std::optional<int> maxPictureSide;
    std::optional<std::uint64_t> pictureBudgetBytes;
    std::optional<std::string> tileUrl;
    std::optional<std::string> gpsd;
    std::optional<std::filesystem::path> locationFile;
    std::optional<double> locationSpeed;
    bool offline = false;
    std::optional<std::filesystem::path> cameraFile;
};

using Environment = std::map<std::string, std::string>;

// The ROVANTER_* variables of this process.
Environment ProcessEnvironment();
std::filesystem::path DefaultSettingsFile();

struct SettingsSources {
    std::optional<std::filesystem::path> file;  // none: no settings file is read
    Environment environment;
    SettingsOverrides flags;
};

struct LoadedSettings {
    Settings settings;
    // Bad values, unreadable files, a token where none may be: each names the setting, never a
    // token. Settings with errors keep their weaker source's value.
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

LoadedSettings LoadSettings(const SettingsSources& sources);
// DefaultSettingsFile(), ProcessEnvironment() and the given flags.
LoadedSettings LoadSettings(const SettingsOverrides& flags);

}  // namespace Engine
