// Where the player keeps what it downloads and saves (the persistent data folder) and where its
// installed, read-only data lives (the app data folder). Each is a one-method interface so a
// phone port supplies its own without touching game code; the desktop ones follow XDG.
#pragma once

#include <filesystem>

namespace Engine {

class IPersistentDataFolder {
public:
    virtual ~IPersistentDataFolder() = default;
    virtual std::filesystem::path Path() const = 0;
};

class IAppDataFolder {
public:
    virtual ~IAppDataFolder() = default;
    virtual std::filesystem::path Path() const = 0;
};

// $XDG_DATA_HOME (or ~/.local/share) and $XDG_CONFIG_HOME (or ~/.config); a relative XDG value
// is ignored, as the XDG rules say.
std::filesystem::path XdgDataHome();
std::filesystem::path XdgConfigHome();
// The user's desktop folder: XDG_DESKTOP_DIR from the environment or from
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop. Developer files are dropped there.
std::filesystem::path XdgDesktopDir();
// The user's pictures folder, found the same way (XDG_PICTURES_DIR), else ~/Pictures. Saved
// photos and drawings go there.
std::filesystem::path XdgPicturesDir();

// XdgDataHome()/rovanter unless a folder is given (the data-folder setting).
class DesktopPersistentDataFolder final : public IPersistentDataFolder {
public:
    explicit DesktopPersistentDataFolder(std::filesystem::path overridePath = {});
    std::filesystem::path Path() const override { return path_; }

private:
    std::filesystem::path path_;
};

// The data/ folder installed with the player (the source tree's data/ until there is an install).
class DesktopAppDataFolder final : public IAppDataFolder {
public:
    explicit DesktopAppDataFolder(std::filesystem::path overridePath = {});
    std::filesystem::path Path() const override { return path_; }

private:
    std::filesystem::path path_;
};

// The bundled demo content platform's folder tree, served through file:// URLs.
std::filesystem::path DemoPlatformFolder();

}  // namespace Engine
