/*
 * Opens cameras, fits their pictures to a display, and takes finished pictures to the gallery or
 * the share sheet. Sharing goes through one temporary file: the picture is written there, and a
 * routine then waits for the file before opening the sheet. Failures come back as null, false, an
 * empty path or a result with an error, so callers must check them. The texts for the player pair
 * an interface key with a built-in French sentence, and the button row at the end uses the same
 * scheme.
 */
#include "minigames/framework/camera_helpers.h"

#include <ctime>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/camera_service.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/factory.h"
#include "engine/ui/rect_transform.h"
#include "narrative/localisation/language_choice.h"
#include "narrative/localisation/interface_label.h"

namespace Orvik::Photomaton {

std::shared_ptr<Engine::LiveCameraTexture> WebcamHelper::SetCameraDevice(Engine::RawImage& mappingPanel, bool selectFrontFacingCamera) {
    Engine::World& world = mappingPanel.GetWorld();
    Engine::CameraService& cameras = Engine::CameraService::Of(world);
    const auto devices = cameras.Devices();
    // Points into the local device list, so it must not outlive this function.
    const Engine::CameraDevice* chosen = nullptr;
    if (devices.size() == 1) chosen = &devices[0];
    else
        for (const auto& d : devices)
            if (d.isFrontFacing == selectFrontFacingCamera) chosen = &d;
    if (chosen == nullptr) return nullptr;
    auto texture = cameras.CreateTexture(*chosen, world.screen.width, world.screen.height, 30);
    mappingPanel.texture = texture->Texture();
    return texture;
}

Engine::SpritePtr WebcamHelper::GetSpriteFromTexture2D(const Engine::TexturePtr& texture) {
    return texture ? Engine::Sprite::FromTexture(texture) : nullptr;
}

Engine::TexturePtr WebcamHelper::LoadPNG(const std::filesystem::path& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto texture = std::make_shared<Engine::Texture>(2, 2);
    // Bytes that cannot be decoded give null, just like a file that cannot be opened; the caller
    // cannot tell the two apart.
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

Engine::SavedPicture GalleryHelper::SaveToGallery(Engine::World& world, const Engine::Texture& texture, std::string folderName,
                                                  std::string imageName) {
    if (folderName.empty()) folderName = kProductName;
    if (imageName.empty()) imageName = "Photo";
    // The gallery's result is passed on unchanged. Logging does not replace checking `ok`, which
    // the caller still has to do.
    Engine::SavedPicture saved = Engine::MediaServices::Of(world).gallery->Save(texture, folderName, imageName);
    if (saved.ok) Engine::Log::Info("[GalleryHelper] picture saved to " + saved.path.string());
    else Engine::Log::Error("[GalleryHelper] picture not saved: " + saved.error);
    return saved;
}

Engine::SavedPicture GalleryHelper::SaveToGallery(Engine::World& world, const Engine::LiveCameraTexture* wct, std::string folderName,
                                                  std::string imageName) {
    // Only a missing camera is caught here. With one, the overload above does the work, so the
    // default names and the logging stay the same for both.
    if (wct == nullptr) {
        Engine::Log::Error("[GalleryHelper] no camera texture to save");
        return {false, {}, "no camera texture"};
    }
    return SaveToGallery(world, *wct->Texture(), std::move(folderName), std::move(imageName));
}

// Goes through local calendar time to drop the hours, then shifts the epoch and counts in
// 100-nanosecond steps. In a UTC time zone, any moment of 1 January 1970 has midnight at 0 seconds
// and gives 116444736000000000.
std::string FileTimeOfLocalMidnight(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // Lets mktime work out whether summer time applied at midnight. On a day when the clocks
    // change, keeping the flag of the later hour could put the result an hour off.
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
    return std::to_string((static_cast<std::int64_t>(midnight) + kSecondsFrom1601To1970) * 10000000LL);
}

std::string TodayFileTime() { return FileTimeOfLocalMidnight(std::chrono::system_clock::now()); }

std::filesystem::path WriteSharingPhoto(Engine::World& world, const Engine::Texture& picture) {
    const std::filesystem::path folder = Engine::PlatformServices::Of(world).persistentData->Path();
    // Joined as strings because the constant begins with a slash: the path operator / would take
    // it for an absolute path and drop the folder.
    const std::filesystem::path file = folder.string() + std::string(kTemporarySharingPhoto);
    std::error_code ec;
    // Errors of these two calls are ignored on purpose of the flow below: a folder that is really
    // unusable shows up when the file is written.
    std::filesystem::create_directories(folder, ec);
    std::filesystem::remove(file, ec);
    const auto png = picture.EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so a late write error, such as a full disk, is seen
    // by the test that follows.
    out.close();
    if (png.empty() || !out) {
        Engine::Log::Error("[Share] cannot write " + file.string());
        // Removes a partial or empty file, so nothing mistakes it for a picture ready to share.
        std::filesystem::remove(file, ec);
        return {};
    }
    return file;
}

bool ShareFile(Engine::World& world, const std::filesystem::path& file) {
    const std::string subject = Orvik::Utility::InterfaceText(world, "share-subject", std::string(kShareSubject));
    return Engine::MediaServices::Of(world).shareSheet->Share({subject, subject, "", file});
}

bool SharePicture(Engine::Component& owner, const Engine::Texture& picture) {
    const std::filesystem::path file = WriteSharingPhoto(owner.GetWorld(), picture);
    if (file.empty()) return false;
    // World and path are parameters, not captures: the lambda object is gone after this statement,
    // while a coroutine keeps copies of its parameters. A capture would dangle at the first wait.
    // The world is held as a plain pointer and must outlive the routine.
    owner.StartRoutine([](Engine::World* world, std::filesystem::path path) -> Engine::Routine {
        std::error_code ec;
        while (!std::filesystem::exists(path, ec)) co_await Engine::WaitSeconds{0.05f};
        ShareFile(*world, path);
    }(&owner.GetWorld(), file));
    // True says that the file was written and the routine started; what the share sheet later
    // returns is not passed on.
    return true;
}

bool FollowCameraPicture(Engine::RawImage& display, const Engine::LiveCameraTexture& camera, const Engine::Rect& defaultRect,
                         const Engine::Rect& fixedRect, Engine::Vector3& rotation) {
    // Until the camera's real pictures come, the display stays dark rather than showing the
    // small stand-in picture stretched.
    const bool real = camera.width() >= kRealPictureWidth;
    display.SetEnabled(real);
    if (!real) {
        Engine::Log::Debug(std::string(kWaitingLine));
        return false;
    }
    // Used without a null test, so the display's object must carry a RectTransform.
    auto* rect = display.GetGameObject().GetComponent<Engine::RectTransform>();
    rotation.z = -static_cast<float>(camera.videoRotationAngle());
    rect->localRotationZ = rotation.z;
    const float aspect = static_cast<float>(camera.width()) / static_cast<float>(camera.height());
    if (auto* parent = rect->ParentRect()) {
        const Engine::Rect r = parent->rect();
        // Takes the smallest width that covers the parent in both directions. For a camera of
        // aspect 2, a 1000 x 800 parent gives max(1000, 1600), so 1600 x 800; a 1000 x 400 parent
        // gives max(1000, 800), so 1000 x 500. Without a parent the size is left alone.
        const float w = std::max(r.width, r.height * aspect);
        rect->sizeDelta = {w, w / aspect};
    }
    display.uvRect = camera.videoVerticallyMirrored() ? fixedRect : defaultRect;
    return true;
}

std::string CameraProblemText(Engine::CameraFailure failure) {
    switch (failure) {
        case Engine::CameraFailure::NoDevice: return "Aucune caméra n'est disponible sur cet appareil.";
        case Engine::CameraFailure::Refused: return "L'accès à la caméra a été refusé. Autorisez-le dans les réglages, ou passez l'épreuve.";
        case Engine::CameraFailure::OpenFailed: return "La caméra n'a pas pu démarrer.";
        case Engine::CameraFailure::NoFrame: return "La caméra ne donne aucune image.";
        case Engine::CameraFailure::Lost: return "La caméra s'est arrêtée.";
        // No failure means no message: the caller gets an empty string.
        case Engine::CameraFailure::None: break;
    }
    return {};
}

// Chooses only the key; the sentence comes from the overload above. A new kind of failure
// therefore needs a case in both switches.
std::string CameraProblemText(Engine::World& world, Engine::CameraFailure failure) {
    const char* key = "";
    switch (failure) {
        case Engine::CameraFailure::NoDevice: key = "camera-none"; break;
        case Engine::CameraFailure::Refused: key = "camera-refused"; break;
        case Engine::CameraFailure::OpenFailed: key = "camera-open-failed"; break;
        case Engine::CameraFailure::NoFrame: key = "camera-no-frame"; break;
        case Engine::CameraFailure::Lost: key = "camera-lost"; break;
        case Engine::CameraFailure::None: return {};
    }
    return Orvik::Utility::InterfaceText(world, key, CameraProblemText(failure));
}

std::string SavedText(const Engine::SavedPicture& saved) {
    if (!saved.ok) return "L'image n'a pas pu être enregistrée.";
    return "Image enregistrée : " + saved.path.string();
}

std::string SavedText(Engine::World& world, const Engine::SavedPicture& saved) {
    if (!saved.ok) return Orvik::Utility::InterfaceText(world, "picture-not-saved", SavedText(saved));
    // Only the words are looked up; the path is added afterwards, so a translation must not
    // contain a place for it.
    return Orvik::Utility::InterfaceText(world, "picture-saved", "Image enregistrée :") + " " + saved.path.string();
}

Engine::Button& RoundedAction(Engine::GameObject& parent, const char* name, const char* label, Engine::Vector2 anchor,
                              Engine::Vector2 at, Engine::Vector2 size, Engine::Color colour, int radius, int fontSize) {
    Engine::Button& b = Engine::UI::CreateButton(parent, name, label, anchor, at, size, colour);
    Engine::UI::Rounded(*b.GetComponent<Engine::Image>(), radius);
    // The label is found by its child's name, "Text". If that child or its text component is
    // missing, the font size is simply not set.
    if (auto* text = b.GetGameObject().Find("Text"))
        if (auto* t = text->GetComponent<Engine::Text>()) t->fontSize = fontSize;
    return b;
}

// Creates the three buttons with empty labels, then ties each to its interface key and built-in
// text. Centres 420 apart and widths of 370 leave gaps of 50 between them. The returned pointers
// own nothing and refer to objects under `parent`, so they must not be used once those are
// destroyed.
PictureActions BuildPictureActions(Engine::GameObject& parent, float row, const PictureActionNames& names, Engine::Color messageColour,
                                   int radius, int fontSize, const PictureActionCalls& calls) {
    using Engine::Color;
    PictureActions a;
    a.back = &RoundedAction(parent, names.backName, "", {0.5f, 0}, {-420, row}, {370, 140}, Color::Rgba8(90, 90, 110), radius, fontSize);
    a.share = &RoundedAction(parent, "Share", "", {0.5f, 0}, {0, row}, {370, 140}, Color::Rgba8(72, 96, 150), radius, fontSize);
    a.keep = &RoundedAction(parent, names.keepName, "", {0.5f, 0}, {420, row}, {370, 140}, Color::Rgba8(60, 150, 90), radius, fontSize);
    Orvik::Utility::FollowInterfaceText(*a.back, names.backKey, names.backLabel);
    Orvik::Utility::FollowInterfaceText(*a.share, "picture-share", "Partager");
    Orvik::Utility::FollowInterfaceText(*a.keep, names.keepKey, names.keepLabel);
    a.savedMessage = &Engine::UI::AddText(Engine::UI::CreateRect(parent, "SavedMessage", {0.5f, 0}, {0, row + 130}, {1250, 90}), "", 40,
                                          Engine::TextAnchor::MiddleCenter, messageColour);
    a.back->onClick.AddConfiguredListener(calls.back);
    a.share->onClick.AddConfiguredListener(calls.share);
    a.keep->onClick.AddConfiguredListener(calls.keep);
    return a;
}

}  // namespace Orvik::Photomaton
