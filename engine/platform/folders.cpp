/*
 * Works out the user's folders from environment variables, with the user-dirs.dirs file and then a
 * fixed name under the home folder as fallbacks. Paths are only computed: no folder is created or
 * checked for existence. The two folder classes settle their path once, in the constructor.
 */
#include "engine/platform/folders.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace Engine {
namespace {

// A relative value is passed over just like a missing one. Without a usable HOME the fallback
// hangs under /tmp, as in /tmp/.config.
std::filesystem::path XdgHome(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / fallback;
}

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

// One XDG_<NAME>_DIR="..." line of user-dirs.dirs; "$HOME" is the only variable it may use.
std::filesystem::path FromUserDirs(const std::string& variable) {
    // A file that cannot be opened gives no lines, so the search ends with an empty path and the
    // caller uses its own default.
    std::ifstream in(XdgHome("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    const std::string prefix = variable + "=\"";
    for (std::string line; std::getline(in, line);) {
        // The length test stops the opening quote from being taken for the closing one when
        // nothing follows it.
        if (!line.starts_with(prefix) || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // 5 is the length of "$HOME": with HOME=/home/u, "$HOME/Bureau" becomes /home/u/Bureau.
        if (value.starts_with("$HOME")) return Home().string() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

std::filesystem::path XdgDesktopDir() {
    if (const char* value = std::getenv("XDG_DESKTOP_DIR"); value && *value == '/') return value;
    if (auto fromFile = FromUserDirs("XDG_DESKTOP_DIR"); !fromFile.empty()) return fromFile;
    return Home() / "Desktop";
}

std::filesystem::path XdgPicturesDir() {
    if (const char* value = std::getenv("XDG_PICTURES_DIR"); value && *value == '/') return value;
    if (auto fromFile = FromUserDirs("XDG_PICTURES_DIR"); !fromFile.empty()) return fromFile;
    return Home() / "Pictures";
}

std::filesystem::path XdgDataHome() { return XdgHome("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path XdgConfigHome() { return XdgHome("XDG_CONFIG_HOME", ".config"); }

DesktopPersistentDataFolder::DesktopPersistentDataFolder(std::filesystem::path overridePath)
    : path_(overridePath.empty() ? XdgDataHome() / "rovanter" : std::move(overridePath)) {}

DesktopAppDataFolder::DesktopAppDataFolder(std::filesystem::path overridePath)
    : path_(overridePath.empty() ? std::filesystem::path(ROVANTER_APP_DATA_DIR) : std::move(overridePath)) {}

std::filesystem::path DemoPlatformFolder() { return ROVANTER_DEMO_PLATFORM_DIR; }

}  // namespace Engine
