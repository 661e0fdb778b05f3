// The camera and picture utilities the photo booth and the painter share: choosing the camera
// for a display (WebcamHelper), saving a picture into the player's gallery (GalleryHelper),
// handing a picture to the share sheet through the temporary share file, and the words a scene
// shows when its camera lets it down.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/media/gallery.h"
#include "engine/media/live_camera_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "narrative/localisation/language_choice.h"

namespace Engine {
class World;
}

namespace Orvik::Photomaton {

struct WebcamHelper {
    // The camera for `mappingPanel`: with several cameras the last one whose facing matches
    // (none when no camera faces that way), with exactly one that one whatever its facing, none
    // without any. The texture asks for the screen's size at 30 frames per second, is shown by
    // the panel and is not yet playing.
    static std::shared_ptr<Engine::LiveCameraTexture> SetCameraDevice(Engine::RawImage& mappingPanel, bool selectFrontFacingCamera);
    static Engine::SpritePtr GetSpriteFromTexture2D(const Engine::TexturePtr& texture);
    // None when the file does not exist or is no picture.
    static Engine::TexturePtr LoadPNG(const std::filesystem::path& filePath);
};

struct GalleryHelper {
    // Saves into the album `folderName` ("Rovanter" when empty) of the world's gallery, named
    // `imageName` ("Photo" when empty) with the date and time. Logged either way.
    static Engine::SavedPicture SaveToGallery(Engine::World& world, const Engine::Texture& texture, std::string folderName,
                                              std::string imageName);
    // The camera's current picture, saved the same way; an error without a camera.
    static Engine::SavedPicture SaveToGallery(Engine::World& world, const Engine::LiveCameraTexture* wct, std::string folderName,
                                              std::string imageName);
};

// The application's product name: the album pictures are saved into.
inline constexpr std::string_view kProductName = "Rovanter";
// The subject and title of a shared picture.
inline constexpr std::string_view kShareSubject = "Ma dernière promenade";
inline constexpr std::string_view kTemporarySharingPhoto = "/TemporarySharingPhoto.png";

// The start of today (local midnight) as a file time: 100-nanosecond intervals since
// 1 January 1601 UTC, in decimal. Every picture of one day gets the same number.
std::string TodayFileTime();
std::string FileTimeOfLocalMidnight(std::chrono::system_clock::time_point when);

// Writes `picture` as PNG to the temporary share file of the persistent data folder (replacing
// the previous one) and returns its path; empty (logged) when it cannot be written.
std::filesystem::path WriteSharingPhoto(Engine::World& world, const Engine::Texture& picture);
// Opens the share sheet on that file with the usual subject and title.
bool ShareFile(Engine::World& world, const std::filesystem::path& file);
// Both, as the booth and the painter share: the file is written, then a routine of `owner`
// waits (0.05 s at a time) until it is visible and opens the share sheet. False when the file
// could not be written.
bool SharePicture(Engine::Component& owner, const Engine::Texture& picture);

// The width below which a camera has not delivered its real pictures yet.
inline constexpr int kRealPictureWidth = 100;
inline constexpr std::string_view kWaitingLine = "Still waiting another frame for correct info...";
// One frame of a live display: while the camera has no real picture the display is hidden (and
// kWaitingLine logged); then it is turned upright (rotation z = minus the camera's angle, kept in
// `rotation`), given the camera's proportions covering its parent (whose mask cuts the rest),
// and mirrored when the camera says so. False while waiting.
bool FollowCameraPicture(Engine::RawImage& display, const Engine::LiveCameraTexture& camera, const Engine::Rect& defaultRect,
                         const Engine::Rect& fixedRect, Engine::Vector3& rotation);

// What the player reads when the camera shows nothing, by the reason.
std::string CameraProblemText(Engine::CameraFailure failure);
// The same in the player's interface language.
std::string CameraProblemText(Engine::World& world, Engine::CameraFailure failure);
// "Photo enregistrée dans <folder>" and the like.
std::string SavedText(const Engine::SavedPicture& saved);
std::string SavedText(Engine::World& world, const Engine::SavedPicture& saved);

// A rounded action button of the picture scenes, its label at `fontSize`.
Engine::Button& RoundedAction(Engine::GameObject& parent, const char* name, const char* label, Engine::Vector2 anchor,
                              Engine::Vector2 at, Engine::Vector2 size, Engine::Color colour, int radius, int fontSize);

// The row under a finished picture, as the photo booth and the painter show it: go back to the
// picture, share it, keep it, each button calling its action; and under them the line that tells
// where the file went.
struct PictureActions {
    Engine::Button* back = nullptr;
    Engine::Button* share = nullptr;
    Engine::Button* keep = nullptr;
    Engine::Text* savedMessage = nullptr;
};
// Each button's object name, then its label's key and built-in French.
struct PictureActionNames {
    const char* backName;
    const char* backKey;
    const char* backLabel;
    const char* keepName;
    const char* keepKey;
    const char* keepLabel;
};
struct PictureActionCalls {
    std::function<void()> back, share, keep;
};
PictureActions BuildPictureActions(Engine::GameObject& parent, float row, const PictureActionNames& names, Engine::Color messageColour,
                                   int radius, int fontSize, const PictureActionCalls& calls);

}  // namespace Orvik::Photomaton
