// Saving the player's pictures (photos, drawings) and handing one to the desktop to share.
//
// IGallery saves a picture into an album of the user's pictures folder (XDG_PICTURES_DIR, else
// ~/Pictures) and says where it went. The file is named after the image name and the local date
// and time ("Photo_133... 2026-12-24_08-15-02.png"); a file already there is never replaced:
// the name gets "-2", "-3", ... instead. Album and image names come from content, so they are
// reduced to plain file-name characters and can never leave the pictures folder.
//
// IShareSheet hands one file to the desktop: DesktopShareSheet starts the desktop's handler
// (xdg-open) on the file directly, without a shell, with an absolute path (so the path can
// never be read as an option), and does not wait for it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace Engine {

enum class PictureFormat { Png, Jpeg };

struct SavedPicture {
    bool ok = false;
    std::filesystem::path path;  // where the picture went
    std::string error;           // why it did not
};

class IGallery {
public:
    virtual ~IGallery() = default;
    virtual SavedPicture Save(const Texture& picture, std::string_view album, std::string_view imageName,
                              PictureFormat format = PictureFormat::Png) = 0;
};

// Letters, digits, '-', '_', '.', ' ' kept (UTF-8 letters too); anything else becomes '_';
// leading dots and spaces are dropped and an empty result becomes `fallback`.
std::string SafeFileName(std::string_view name, std::string_view fallback);
// "YYYY-MM-DD_HH-MM-SS" in local time.
std::string LocalDateTimeStamp(std::chrono::system_clock::time_point when);

class DesktopGallery final : public IGallery {
public:
    explicit DesktopGallery(std::filesystem::path picturesFolder = {});
    SavedPicture Save(const Texture& picture, std::string_view album, std::string_view imageName,
                      PictureFormat format = PictureFormat::Png) override;
    const std::filesystem::path& Folder() const { return folder_; }
    // The clock the file names are stamped with (tests fix it).
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

private:
    std::filesystem::path folder_;
};

struct ShareRequest {
    std::string subject, title, text;
    std::filesystem::path file;
};

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    // False when the file is not there or the handler could not be started.
    virtual bool Share(const ShareRequest& request) = 0;
};

class DesktopShareSheet final : public IShareSheet {
public:
    explicit DesktopShareSheet(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Share(const ShareRequest& request) override;

private:
    std::string program_;
};

// Shares nothing: logs the file it was given (rehearsals, tests).
class LoggedShareSheet final : public IShareSheet {
public:
    bool Share(const ShareRequest& request) override;
    int shared = 0;
};

// The gallery and share sheet of a world: the desktop ones unless the app or a test installs
// others.
class MediaServices final : public WorldSystem {
public:
    std::shared_ptr<IGallery> gallery;
    std::shared_ptr<IShareSheet> shareSheet;
    static MediaServices& Of(World& world);
    SystemPhase Phase() const override { return SystemPhase::Platform; }
};

}  // namespace Engine
