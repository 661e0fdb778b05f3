/*
 * Returns the platform services a world already has, or adds the system and fills its members with
 * the desktop defaults, so that later calls on the same world find that one.
 */
#include "engine/platform/platform_services.h"

namespace Engine {

PlatformServices& PlatformServices::Of(World& world) {
    if (auto* existing = world.GetSystem<PlatformServices>()) return *existing;
    auto& services = world.AddSystem<PlatformServices>();
    services.reachability = std::make_shared<DesktopReachability>(std::string(), false);
    services.persistentData = std::make_shared<DesktopPersistentDataFolder>();
    services.screenSleep = std::make_shared<DesktopScreenSleep>();
    services.desktopFolder = XdgDesktopDir();
    services.urlOpener = std::make_shared<DesktopUrlOpener>();
    return services;
}

}  // namespace Engine
