// The device facilities game code asks for, gathered on the world so that a component finds
// them without globals: internet reachability, the persistent data folder, the screen's sleep
// timeout, the user's desktop folder and the opener of web links. The app installs them at start; a world without them
// gets the desktop defaults on first use, and tests install their own.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "engine/platform/folders.h"
#include "engine/platform/reachability.h"
#include "engine/platform/screen_sleep.h"
#include "engine/platform/url_opener.h"

namespace Engine {

class PlatformServices final : public WorldSystem {
  public:
    std::shared_ptr<IReachability> reachability;
    std::shared_ptr<IPersistentDataFolder> persistentData;
    std::shared_ptr<IScreenSleep> screenSleep;
    std::filesystem::path desktopFolder;
    std::shared_ptr<IUrlOpener> urlOpener;

    // The world's services, installed with the desktop defaults when it has none.
    static PlatformServices& Of(World& world);
    SystemPhase Phase() const override { return SystemPhase::Platform; }
};

}  // namespace Engine
