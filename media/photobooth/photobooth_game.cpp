#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/frame_capture.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "media/photobooth/photobooth_game.h"
#include "minigames/framework/camera_helpers.h"
#include "narrative/localisation/interface_label.h"
#include "narrative/localisation/language_choice.h"

namespace Orvik::Photomaton {
namespace {
// Frames a capture waits for the front end before it makes the picture itself (a front end that
// went away, a frame that could not be read).
constexpr int kCaptureFrames = 10;
}  // namespace

PhotomatonController::PhotomatonController(const PhotomatonController& other)
    : Cloneable<PhotomatonController, Orvik::MiniGames::MiniGame>(other), cameraDisplay(other.cameraDisplay),
      photoDisplayBackground(other.photoDisplayBackground), photoDisplay(other.photoDisplay),
      interfaceCanvasGroup(other.interfaceCanvasGroup), OnPhotoboothEnd(other.OnPhotoboothEnd),
      useFrontFacingCamera(other.useFrontFacingCamera), rotationVector(other.rotationVector), defaultRect(other.defaultRect),
      fixedRect(other.fixedRect), cameraMessage(other.cameraMessage), savedMessage(other.savedMessage),
      templateGroup(other.templateGroup), composition(other.composition), takeButton(other.takeButton), switchButton(other.switchButton),
      retakeButton(other.retakeButton), saveButton(other.saveButton), shareButton(other.shareButton) {}

PhotomatonController::~PhotomatonController() = default;

bool PhotomatonController::IsShowingPhoto() const {
    return photoDisplayBackground && photoDisplayBackground->ActiveSelf();
}

void PhotomatonController::OnCreate() {
    MiniGame::OnCreate();
    Engine::Ref<PhotomatonController> self(this);
    language_.Start(GetWorld(), [self] {
        if (self && self->shownProblem_ != Engine::CameraFailure::None) self->ShowCameraProblem(self->shownProblem_);
    });
}

void PhotomatonController::OnDestroy() {
    language_.Stop();
    MiniGame::OnDestroy();
}

void PhotomatonController::OnStart() {
    MiniGame::OnStart();
    StartCamera(false);
}

void PhotomatonController::OnDisable() {
    if (webcamTexture) webcamTexture->Stop();
    HideOtherCanvases(false);
    MiniGame::OnDisable();
}

void PhotomatonController::StartCamera(bool front) {
    if (webcamTexture) webcamTexture->Stop();
    webcamTexture.reset();
    if (cameraDisplay) webcamTexture = WebcamHelper::SetCameraDevice(*cameraDisplay, front);
    if (!webcamTexture) {
        if (cameraDisplay) cameraDisplay->SetEnabled(false);  // no picture: the window stays dark
        ShowCameraProblem(Engine::CameraFailure::NoDevice);
        return;
    }
    ShowCameraProblem(Engine::CameraFailure::None);
    webcamTexture->Play();
}

void PhotomatonController::ShowCameraProblem(Engine::CameraFailure failure) {
    shownProblem_ = failure;
    if (!cameraMessage) return;
    cameraMessage->GetGameObject().SetActive(failure != Engine::CameraFailure::None);
    cameraMessage->text = CameraProblemText(GetWorld(), failure) + "\n" +
                          Orvik::Utility::InterfaceText(GetWorld(), "photobooth-camera-fallback",
                                                        "Vous pouvez tout de même prendre le cadre en photo, ou passer l'épreuve.");
}

void PhotomatonController::OnUpdate() {
    MiniGame::OnUpdate();
    if (capturing_) {
        if (delivered_ && *delivered_) {
            FinishPhoto(*delivered_);
        } else if (++captureFrames_ > kCaptureFrames) {
            Engine::Log::Warning("[PhotomatonController] no frame came back from the screen; the camera's picture is kept");
            FinishPhoto(PictureWithoutFrontEnd());
        }
        return;
    }
    FollowCamera();
}

// Keeps the display upright, in the camera's proportions, covering its window.
void PhotomatonController::FollowCamera() {
    if (!webcamTexture || !cameraDisplay) return;
    if (webcamTexture->CurrentState() == Engine::LiveCameraTexture::State::Failed) {
        if (cameraMessage && !cameraMessage->GetGameObject().ActiveSelf()) ShowCameraProblem(webcamTexture->Failure());
        return;
    }
    FollowCameraPicture(*cameraDisplay, *webcamTexture, defaultRect, fixedRect, rotationVector);
}

void PhotomatonController::SetInterfaceAlpha(float alpha) {
    // The rest of the canvas keeps its own alpha to come back to: it is noted before the buttons
    // change and given back before they are set again.
    if (alpha == 0) HideOtherCanvases(true);
    else HideOtherCanvases(false);
    if (interfaceCanvasGroup) interfaceCanvasGroup->alpha = alpha;
    if (templateGroup) templateGroup->alpha = alpha;
}

// What the flow lays over the scene (the in-scene menu, notices) is no part of the photo.
void PhotomatonController::HideOtherCanvases(bool hide) {
    if (!hide) {
        for (auto& c : hiddenCanvases_)
            if (c) c->SetEnabled(true);
        hiddenCanvases_.clear();
        for (auto& [group, alpha] : faded_)
            if (group) group->alpha = alpha;
        faded_.clear();
        return;
    }
    if (composition && composition->Parent())
        for (const auto& child : composition->Parent()->Children()) {
            if (child.get() == composition.Get() || !child->ActiveSelf()) continue;
            auto* group = child->GetComponent<Engine::CanvasGroup>();
            if (!group) group = &child->AddComponent<Engine::CanvasGroup>();
            faded_.emplace_back(group, group->alpha);
            group->alpha = 0;
        }
    Engine::Canvas* own = Engine::Canvas::RootOf(GetGameObject());
    for (Engine::Canvas* c : Engine::RootCanvasesInOrder(GetWorld()))
        if (c != own && c->IsEnabled()) {
            c->SetEnabled(false);
            hiddenCanvases_.emplace_back(c);
        }
}

void PhotomatonController::OnTakePhoto() {
    if (capturing_ || IsShowingPhoto()) return;
    SetInterfaceAlpha(0);
    auto& capture = Engine::FrameCapture::Of(GetWorld());
    if (!capture.HasFrontEnd()) {
        FinishPhoto(PictureWithoutFrontEnd());
        return;
    }
    // The front end draws this frame without the buttons, reads it back and hands it over; the
    // photo is shown on the next frame.
    capturing_ = true;
    captureFrames_ = 0;
    delivered_ = std::make_shared<Engine::TexturePtr>();
    capture.Request([slot = delivered_](Engine::TexturePtr picture) { *slot = std::move(picture); });
}

// Without a front end nothing is drawn: the photo is the camera's own picture (a plain black
// picture of the screen's size without a camera).
Engine::TexturePtr PhotomatonController::PictureWithoutFrontEnd() const {
    if (webcamTexture && webcamTexture->FramesShown() > 0) {
        const auto& live = *webcamTexture->Texture();
        auto copy = std::make_shared<Engine::Texture>(live.Width(), live.Height());
        std::memcpy(copy->MutablePixels().data(), live.Pixels().data(), live.Pixels().size());
        return copy;
    }
    auto plain = std::make_shared<Engine::Texture>(std::max(1, GetWorld().screen.width), std::max(1, GetWorld().screen.height));
    plain->Fill(Engine::Color{0, 0, 0, 1});
    return plain;
}

void PhotomatonController::FinishPhoto(Engine::TexturePtr picture) {
    capturing_ = false;
    delivered_.reset();
    SetInterfaceAlpha(1);
    if (!picture) return;
    picture->name = "photo";
    currentPhoto = std::move(picture);
    if (photoDisplay) photoDisplay->texture = currentPhoto;
    if (photoDisplayBackground) photoDisplayBackground->SetActive(true);
    if (savedMessage) savedMessage->text.clear();
    if (webcamTexture) webcamTexture->Stop();  // the live picture freezes
}

void PhotomatonController::RetakePhoto() {
    if (photoDisplayBackground) photoDisplayBackground->SetActive(false);
    if (webcamTexture) webcamTexture->Play();
}

void PhotomatonController::SwitchCamera() {
    if (capturing_) return;
    useFrontFacingCamera = !useFrontFacingCamera;
    StartCamera(useFrontFacingCamera);  // playing, whichever state the booth is in
}

void PhotomatonController::OnSharePhoto() {
    if (!currentPhoto) return;
    // Until the next picture or its saving replaces it, the notice follows the interface language.
    if (!SharePicture(*this, *currentPhoto) && savedMessage)
        Orvik::Utility::FollowInterfaceText(*savedMessage, "photobooth-share-failed", "L'image n'a pas pu être préparée pour le partage.");
}

void PhotomatonController::OnSavePhoto() {
    if (!currentPhoto) return;
    const Engine::SavedPicture saved = GalleryHelper::SaveToGallery(GetWorld(), *currentPhoto, std::string(kProductName),
                                                                    "Photo_" + TodayFileTime());
    if (savedMessage) savedMessage->text = SavedText(GetWorld(), saved);
    OnPhotoboothEnd.Invoke();
}

}  // namespace Orvik::Photomaton
