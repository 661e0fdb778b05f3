// The AR camera of a scene: the live camera picture filling the screen, and the scene's image
// targets searched in it. Where a target is seen is reported in the local space of the camera
// picture's object (`cameraImage`), so content placed as its children lands on the printed
// picture; found and lost come as events, one target at a time (MyImageTracker listens).
//
// The scene is never left frozen:
//   - no camera on the device when the scene starts: the scene is shown as a preview, the first
//     target's picture standing in for the camera's view, found at once, so an author sees the
//     content on it (and a scene loaded without AR still plays to its end);
//   - a camera that refuses, gives no picture, or goes away: every target is lost, the failure
//     panel says so in words, and its button passes the scene (the template's pass popup).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/media/camera_source.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/warped_image.h"
#include "narrative/localisation/interface_language_listener.h"

namespace Engine {
class LiveCameraTexture;
namespace Vision {
class ImageTargetTracker;
}
}  // namespace Engine

namespace Orvik::AR {

class ArTrackingWorker;

// A target as the scene sees it: where its picture's corners (top-left, top-right,
// bottom-right, bottom-left) are, in the camera picture's local space.
struct ArTargetView {
    bool found = false;
    std::array<Engine::Vector2, 4> corners{};
    // The point of the picture at (u, v), 0..1 from its top-left corner, in the same space.
    Engine::Vector2 At(float u, float v) const;
    // The picture's height as seen (its left and right edges' mean length).
    float SeenHeight() const;
};

class ArSession : public Engine::Cloneable<ArSession> {
public:
    enum class Mode { Starting, Tracking, Preview, Failed };

    Engine::Ref<Engine::RawImage> cameraImage;     // fills the screen
    Engine::Ref<Engine::GameObject> failurePanel;  // shown with the failure's words
    Engine::Ref<Engine::Text> failureText;
    Engine::Ref<Engine::GameObject> hint;            // "point at the picture", while none is seen
    Engine::Ref<Engine::GameObject> previewBanner;   // says the camera is missing, in preview
    Engine::Ref<Engine::WarpedImage> previewPicture; // the target's picture, in preview
    // Shown in preview when the scene's record brings no target picture.
    Engine::TexturePtr standInPicture;
    int requestedWidth = 640, requestedHeight = 480, requestedFPS = 30;
    float noFrameSeconds = 6;

    Engine::EventList<int> onTargetFound, onTargetLost;
    Engine::EventList<> onCameraFailed;

    ArSession();
    ArSession(const ArSession& other);  // the settings, not the running camera
    ~ArSession() override;

    // Learns a target from its picture; its index, or -1 when the picture cannot be recognised
    // (logged as a warning with `scene`). Pictures may be added while the camera runs.
    int AddTarget(const std::string& name, const Engine::TexturePtr& picture, const std::string& scene = "?");
    // The scene has no picture to look for. With a camera: its content floats in the middle of
    // the camera's picture when `contentWithoutTarget` (a video, a speaker: still worth seeing),
    // else the player is told and may pass (a scan would have nothing to find).
    void NoTargets();
    bool contentWithoutTarget = false;
    int TargetCount() const { return static_cast<int>(views_.size()); }
    const ArTargetView& Target(int target) const;
    bool AnyTargetFound() const;
    Mode CurrentMode() const { return mode_; }
    const std::string& FailureMessage() const { return failureMessage_; }
    // Camera pictures whose search has finished.
    std::uint64_t PicturesSearched() const { return searched_; }

protected:
    void OnCreate() override;
    void OnDestroy() override { language_.Stop(); }
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void StartCamera();
    void StopCamera();
    // `camera`: what went wrong with it; none: the scene has no picture to look for.
    void Fail(std::optional<Engine::CameraFailure> camera);
    // The panel's words for the failure, in the interface's language.
    void ShowFailure();
    void FitCamera();
    void Collect();
    void ShowPreview();
    void PlacePreview();
    void SetFound(int target, bool found);
    Engine::Vector2 FrameToLocal(Engine::Vector2 pixel, int width, int height) const;

    std::unique_ptr<Engine::Vision::ImageTargetTracker> tracker_;
    std::unique_ptr<ArTrackingWorker> worker_;
    std::shared_ptr<Engine::LiveCameraTexture> camera_;
    // The last picture searched, shown instead of the live one once the search keeps up.
    Engine::TexturePtr searchedPicture_;
    std::vector<ArTargetView> views_;
    std::vector<Engine::TexturePtr> pictures_;
    Mode mode_ = Mode::Starting;
    bool floating_ = false;
    std::string failureMessage_;
    std::optional<Engine::CameraFailure> failure_;
    Orvik::Utility::InterfaceLanguageListener language_;
    std::uint64_t submitted_ = 0, shownAtSubmit_ = 0, searched_ = 0;
};

}  // namespace Orvik::AR
