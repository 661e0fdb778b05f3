#include "engine/platform/folders.h"

#include <cstdlib>

namespace Engine {
namespace {

std::filesystem::path XdgHome(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / fallback;
}

}  // namespace

std::filesystem::path XdgDataHome() { return XdgHome("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path XdgConfigHome() { return XdgHome("XDG_CONFIG_HOME", ".config"); }

DesktopPersistentDataFolder::DesktopPersistentDataFolder(std::filesystem::path overridePath)
    : path_(overridePath.empty() ? XdgDataHome() / "rovanter" : std::move(overridePath)) {}

DesktopAppDataFolder::DesktopAppDataFolder(std::filesystem::path overridePath)
    : path_(overridePath.empty() ? std::filesystem::path(ROVANTER_APP_DATA_DIR) : std::move(overridePath)) {}

std::filesystem::path DemoPlatformFolder() { return ROVANTER_DEMO_PLATFORM_DIR; }

}  // namespace Engine
