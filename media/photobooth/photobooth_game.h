// The photo booth: the live camera picture inside the scene's decoration; the player takes a
// picture of the whole composition (without the buttons), looks at it, takes it again, switches
// between the back and front cameras, saves it into the gallery (which ends the booth through
// OnPhotoboothEnd) or shares it.
//
// The picture is the frame the player sees, read back by the front end (Engine::FrameCapture)
// with the buttons' group and the scene template's header at alpha 0 for that frame. A world
// nothing draws (headless rehearsal) gets the camera's own picture instead.
//
// A camera that is missing, refused, silent or lost shows a message over the camera window
// and the booth goes on: a picture of the decoration can still be taken, and the template's
// pass button leaves the scene.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/media/live_camera_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "narrative/localisation/interface_language_listener.h"

namespace Orvik::Photomaton {

inline constexpr std::string_view kTutorialText =
    "Placez-vous dans le cadre et touchez l'appareil photo. Gardez la photo qui vous plaît pour l'enregistrer.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-photobooth";

class PhotomatonController : public Engine::Cloneable<PhotomatonController, Orvik::MiniGames::MiniGame> {
public:
    Engine::Ref<Engine::RawImage> cameraDisplay;
    Engine::Ref<Engine::GameObject> photoDisplayBackground;
    Engine::Ref<Engine::RawImage> photoDisplay;
    Engine::Ref<Engine::CanvasGroup> interfaceCanvasGroup;
    Engine::EventList<> OnPhotoboothEnd;
    std::shared_ptr<Engine::LiveCameraTexture> webcamTexture;
    Engine::TexturePtr currentPhoto;
    bool useFrontFacingCamera = false;
    Engine::Vector3 rotationVector{0, 0, 0};
    Engine::Rect defaultRect{0, 0, 1, 1};
    Engine::Rect fixedRect{0, 1, 1, -1};

    // Ours: the words over the camera window, the line telling where the picture went, the
    // template's group hidden with the buttons during a capture, and the buttons (for solvers).
    Engine::Ref<Engine::Text> cameraMessage;
    Engine::Ref<Engine::Text> savedMessage;
    Engine::Ref<Engine::CanvasGroup> templateGroup;
    // What the photo shows: the decoration and the camera. Everything else on the canvas (the
    // buttons, the template, the flow's menu) is at alpha 0 while the photo is taken.
    Engine::Ref<Engine::GameObject> composition;
    Engine::Ref<Engine::Button> takeButton, switchButton, retakeButton, saveButton, shareButton;

    PhotomatonController() = default;
    PhotomatonController(const PhotomatonController& other);
    ~PhotomatonController() override;

    void OnTakePhoto();
    void RetakePhoto();
    void SwitchCamera();
    void OnSharePhoto();
    void OnSavePhoto();

    bool IsTakingPhoto() const { return capturing_; }
    bool IsShowingPhoto() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartCamera(bool front);
    void FollowCamera();
    void ShowCameraProblem(Engine::CameraFailure failure);
    void FinishPhoto(Engine::TexturePtr picture);
    Engine::TexturePtr PictureWithoutFrontEnd() const;
    void SetInterfaceAlpha(float alpha);

    void HideOtherCanvases(bool hide);

    std::vector<Engine::Ref<Engine::Canvas>> hiddenCanvases_;  // the flow's overlays, off for the photo
    std::vector<std::pair<Engine::Ref<Engine::CanvasGroup>, float>> faded_;  // and their alpha before
    bool capturing_ = false;
    int captureFrames_ = 0;
    std::shared_ptr<Engine::TexturePtr> delivered_;  // filled by the front end, read next frame
    // The camera's problem on show, told again in a language chosen meanwhile.
    Engine::CameraFailure shownProblem_ = Engine::CameraFailure::None;
    Orvik::Utility::InterfaceLanguageListener language_;
};

}  // namespace Orvik::Photomaton

namespace Rovanter::Photobooth {

inline constexpr std::string_view kSceneType = "Photobooth";
inline constexpr std::string_view kLandscapeSceneType = "Photobooth_Landscape";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Photobooth
