/*
 * Runs two kinds of live camera display, a view turned by dragging, and a scene's permission
 * requests. The first display fits and turns its picture on every update. The second waits in a
 * routine for a real picture, sizes its display, then follows the camera's angle. Copies of either
 * display take the settings but not the open camera texture, so a copy opens its own. Permission
 * requests go through a holder kept as a world service, whose implementation can be replaced.
 */
#include "minigames/framework/camera_displays.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/camera_service.h"
#include "engine/ui/canvas.h"
#include "minigames/framework/camera_helpers.h"

namespace Orvik::Photomaton {
namespace {
// Seconds between two looks at the camera's angle once the display has been sized.
constexpr float kTurnCheckSeconds = 0.1f;

// Holds the desktop's permissions from the start, so PermissionsOf has an object to return before
// any other is installed.
struct PermissionsHolder {
    std::shared_ptr<IPermissions> permissions = std::make_shared<DesktopPermissions>();
};
}  // namespace

// ---- DisplayCamera

DisplayCamera::DisplayCamera(const DisplayCamera& other)
    : Cloneable<DisplayCamera>(other), CameraDisplay(other.CameraDisplay), rotationVector(other.rotationVector),
      defaultRect(other.defaultRect), fixedRect(other.fixedRect) {}

void DisplayCamera::OnStart() {
    // The result is null when there is no camera, or when there are several and none faces back;
    // the start, stop, pause and update code tests for that.
    if (CameraDisplay) webcamTexture = WebcamHelper::SetCameraDevice(*CameraDisplay, false);
    StartCamera();
}

void DisplayCamera::StartCamera() {
    if (webcamTexture) webcamTexture->Play();
}
void DisplayCamera::StopCamera() {
    if (webcamTexture) webcamTexture->Stop();
}
void DisplayCamera::PauseCamera() {
    if (webcamTexture) webcamTexture->Pause();
}
void DisplayCamera::OnDisable() { StopCamera(); }

void DisplayCamera::OnUpdate() {
    if (!webcamTexture || !CameraDisplay) return;
    const auto& screen = GetWorld().screen;
    // What the camera is asked for follows the screen (it applies at the next start).
    if (webcamTexture->requestedHeight != screen.height || webcamTexture->requestedWidth != screen.width) {
        webcamTexture->requestedHeight = screen.height;
        webcamTexture->requestedWidth = screen.width;
    }
    Engine::Log::Debug("[DisplayCamera] texture " + std::to_string(webcamTexture->width()) + " x " + std::to_string(webcamTexture->height()));
    // Repeated on every update because the camera's size, angle and mirroring are read afresh. The
    // returned false needs no handling here: the call has already hidden the display.
    FollowCameraPicture(*CameraDisplay, *webcamTexture, defaultRect, fixedRect, rotationVector);
}

// ---- DisplayCameraController

DisplayCameraController::DisplayCameraController(const DisplayCameraController& other)
    : Cloneable<DisplayCameraController>(other), RawImageDisplay(other.RawImageDisplay), ScaleUpSmallTexture(other.ScaleUpSmallTexture),
      RequestedScreenResolution(other.RequestedScreenResolution), RequestedFPS(other.RequestedFPS),
      LogAllAvailableResolution(other.LogAllAvailableResolution), rotationVector(other.rotationVector), defaultRect(other.defaultRect),
      fixedRect(other.fixedRect) {}

// Compares how far the picture falls short of the screen on each side, and fits the side with the
// smaller difference, which is negative when the picture is larger. The casts to at least 1 keep
// an empty texture from dividing by zero.
Engine::Vector2 CameraDisplaySize(int screenWidth, int screenHeight, int textureWidth, int textureHeight, bool scaleUp) {
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    const float tw = static_cast<float>(std::max(textureWidth, 1)), th = static_cast<float>(std::max(textureHeight, 1));
    const int dw = screenWidth - textureWidth, dh = screenHeight - textureHeight;
    if (dw == 0 && dh == 0) return {sw, sh};
    // With a 1920 x 1080 screen, a 4000 x 3000 picture gives dw -2080 and dh -1920, so the width
    // is fitted: 1920 x 1440. A 640 x 480 picture gives 1280 and 600, so scaling up fits the
    // height: 1440 x 1080. Without scaling up, that small picture gets the whole 1920 x 1080.
    if (dw < dh) return dw < 0 || scaleUp ? Engine::Vector2{sw, th / tw * sw} : Engine::Vector2{sw, sh};
    return dh < 0 || scaleUp ? Engine::Vector2{tw / th * sh, sh} : Engine::Vector2{sw, sh};
}

void DisplayCameraController::OnCreate() {
    Engine::World& world = GetWorld();
    if (RawImageDisplay) rt = Engine::Ref<Engine::RectTransform>(RawImageDisplay->GetGameObject().GetComponent<Engine::RectTransform>());
    // The longer side counts as the width whichever way the screen is held: 1080 x 1920 is also
    // stored as 1920 x 1080. Both the camera request and the display size use these values, which
    // are read only here.
    screenWidth = std::max(world.screen.width, world.screen.height);
    screenHeight = std::min(world.screen.width, world.screen.height);
}

// Routines run only while their owner is enabled: the camera starts (again) with it.
void DisplayCameraController::OnEnable() { StartCamera(); }

void DisplayCameraController::StartCamera() {
    // A texture opened earlier is played again instead of choosing a camera anew. The setup
    // routine is started again only if the display was never sized.
    if (wct) {
        wct->Play();
        if (!setUp_) StartRoutine(SetUpWhenFilming());
        return;
    }
    Engine::CameraService& cameras = Engine::CameraService::Of(GetWorld());
    const auto devices = cameras.Devices();
    if (devices.empty()) {
        Engine::Log::Warning("[DisplayCameraController] no camera on this device");
        return;
    }
    // The first camera not facing front wins; if all face front, the first in the list is taken.
    // The list is known not to be empty by now.
    auto chosen = std::find_if(devices.begin(), devices.end(), [](const Engine::CameraDevice& d) { return !d.isFrontFacing; });
    const Engine::CameraDevice& device = chosen == devices.end() ? devices.front() : *chosen;
    if (LogAllAvailableResolution)
        for (const auto& r : device.availableResolutions)
            Engine::Log::Info("Available Resolution: " + std::to_string(r.width) + " * " + std::to_string(r.height));
    wct = cameras.CreateTexture(device, screenWidth, screenHeight, RequestedFPS);
    if (RawImageDisplay) RawImageDisplay->texture = wct->Texture();
    wct->Play();
    StartRoutine(SetUpWhenFilming());
}

// Waits frame by frame until the width reaches kRealPictureWidth, because sizing from an earlier
// picture would use the wrong proportions. After that it loops without end, so it is the owner
// that ends it.
Engine::Routine DisplayCameraController::SetUpWhenFilming() {
    while (!wct || wct->width() < kRealPictureWidth) co_await Engine::NextFrame{};
    SetUpDisplay();
    while (true) {
        co_await Engine::WaitSeconds{kTurnCheckSeconds};
        // The rotation is written only when the angle has changed. Size and mirroring are not
        // looked at again here.
        if (rt && wct && rt->localRotationZ != -static_cast<float>(wct->videoRotationAngle()))
            rt->localRotationZ = -static_cast<float>(wct->videoRotationAngle());
    }
}

void DisplayCameraController::SetUpDisplay() {
    if (!wct || !RawImageDisplay || !rt) return;
    RawImageDisplay->uvRect = wct->videoVerticallyMirrored() ? fixedRect : defaultRect;
    const Engine::Vector2 pixels = CameraDisplaySize(screenWidth, screenHeight, wct->width(), wct->height(), ScaleUpSmallTexture);
    // The rules speak of screen pixels; the display lives on a scaled canvas.
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(RawImageDisplay->GetGameObject());
    // Dividing by the canvas scale turns pixels into canvas units: 1920 pixels at a scale of 1.5
    // become 1280 units. The lower bound prevents a division by zero, and without a canvas pixels
    // are used as they are.
    const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-4f) : 1.0f;
    rt->sizeDelta = pixels * (1 / scale);
    rotationVector.z = -static_cast<float>(wct->videoRotationAngle());
    rt->localRotationZ = rotationVector.z;
    // Reached only when texture, image and rect were all present, so IsSetUp stays false after an
    // early return.
    setUp_ = true;
}

// The texture is kept, so StartCamera can play it again; only OnDestroy lets it go.
void DisplayCameraController::StopCamera() {
    if (wct) wct->Stop();
}
void DisplayCameraController::OnDisable() { StopCamera(); }
void DisplayCameraController::OnDestroy() { wct.reset(); }

// ---- GyroController

void GyroController::OnStart() {
    // No gyroscope on the desktop: the view is turned by dragging.
    gyroEnabled = false;
    Engine::Log::Info("[GyroController] this device has no gyroscope; drag to look around");
    xAngle = yAngle = 0;
    eulerAngles = {0, 0, 0};
}

void GyroController::OnUpdate() {
    const auto& input = GetWorld().input;
    if (input.TouchCount() == 0) {
        finger_ = -1;
        return;
    }
    const Engine::Touch& touch = input.GetTouch(0);
    const auto& screen = GetWorld().screen;
    // A new touch, or another finger becoming the first one, takes a fresh starting point and the
    // current angles. Without this the view would jump by the distance between the two fingers.
    if (touch.phase == Engine::TouchPhase::Began || finger_ != touch.fingerId) {
        finger_ = touch.fingerId;
        firstpoint = touch.position;
        xAngTemp = xAngle;
        yAngTemp = yAngle;
    }
    if (touch.phase == Engine::TouchPhase::Moved) {
        secondpoint = touch.position;
        // Measured from where the drag began, not from the previous frame. A full screen width is
        // 180 degrees and a full height -90: on 1920 x 1080, moving x by 480 adds 45 degrees and y
        // by 270 subtracts 22.5. The angles are not limited.
        xAngle = xAngTemp + (secondpoint.x - firstpoint.x) * 180.0f / static_cast<float>(std::max(screen.width, 1));
        yAngle = yAngTemp + (secondpoint.y - firstpoint.y) * -90.0f / static_cast<float>(std::max(screen.height, 1));
        eulerAngles = {yAngle, xAngle, 0};
    }
}

// ---- permissions

IPermissions& PermissionsOf(Engine::World& world) { return *world.Service<PermissionsHolder>().permissions; }
// Passing null puts the desktop's permissions back, so the holder is never left empty. A reference
// taken earlier from PermissionsOf must not be kept across this call, as the old object may be
// gone.
void InstallPermissions(Engine::World& world, std::shared_ptr<IPermissions> permissions) {
    world.Service<PermissionsHolder>().permissions = permissions ? std::move(permissions) : std::make_shared<DesktopPermissions>();
}

void AndroidPermissions::OnStart() {
    IPermissions& p = PermissionsOf(GetWorld());
    // A permission already granted is not requested again.
    const auto ask = [&p](const char* permission) {
        if (!p.HasUserAuthorizedPermission(permission)) p.RequestUserPermission(permission);
    };
    if (MicrophonePersmission.SceneNeedThisPermission) ask("android.permission.RECORD_AUDIO");
    if (LocationPersmission.SceneNeedThisPermission) ask("android.permission.ACCESS_FINE_LOCATION");
    // This one flag leads to two requests, for the camera and for writing pictures to external
    // storage.
    if (CameraPersmission.SceneNeedThisPermission) {
        ask("android.permission.CAMERA");
        ask("android.permission.WRITE_EXTERNAL_STORAGE");
    }
}

}  // namespace Orvik::Photomaton
