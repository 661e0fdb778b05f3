// Live camera displays other scenes reuse (a camera background behind AR content, a scene that
// just shows the camera), a look-around control, and the per-scene permission request.
//
// DisplayCamera: the back camera on a raw image, kept upright and in proportion like the photo
// booth's. DisplayCameraController: the first back camera (or the first camera) at the screen's
// size and a frame rate, its display sized once the real pictures come (SetUpDisplay) and kept
// turned with the camera. GyroController: the angles a look-around control turns a view by,
// from the gyroscope or, without one (the desktop), from dragging a finger. AndroidPermissions:
// asks the platform's permissions a scene needs on its first frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/media/live_camera_texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::Photomaton {

class DisplayCamera : public Engine::Cloneable<DisplayCamera> {
public:
    Engine::Ref<Engine::RawImage> CameraDisplay;
    std::shared_ptr<Engine::LiveCameraTexture> webcamTexture;
    Engine::Vector3 rotationVector{0, 0, 0};
    Engine::Rect defaultRect{0, 0, 1, 1};
    Engine::Rect fixedRect{0, 1, 1, -1};

    DisplayCamera() = default;
    DisplayCamera(const DisplayCamera& other);
    void StartCamera();
    void StopCamera();
    void PauseCamera();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
};

class DisplayCameraController : public Engine::Cloneable<DisplayCameraController> {
public:
    Engine::Ref<Engine::RawImage> RawImageDisplay;
    bool ScaleUpSmallTexture = false;
    bool RequestedScreenResolution = false;
    int RequestedFPS = 24;
    bool LogAllAvailableResolution = false;
    std::shared_ptr<Engine::LiveCameraTexture> wct;
    int screenHeight = 0;  // the shorter side of the screen, pixels
    int screenWidth = 0;   // the longer side
    Engine::Ref<Engine::RectTransform> rt;
    Engine::Vector3 rotationVector{0, 0, 0};
    Engine::Rect defaultRect{0, 0, 1, 1};
    Engine::Rect fixedRect{0, 1, 1, -1};

    DisplayCameraController() = default;
    DisplayCameraController(const DisplayCameraController& other);
    void StartCamera();
    void StopCamera();
    void SetUpDisplay();
    bool IsSetUp() const { return setUp_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine SetUpWhenFilming();
    bool setUp_ = false;
};

// The display's size in screen pixels for a camera picture of texture size, by the rules of
// SetUpDisplay (exact when the sizes match; the picture's proportions kept along the side that
// differs least, enlarged only when it is too large or scaling up is asked for).
Engine::Vector2 CameraDisplaySize(int screenWidth, int screenHeight, int textureWidth, int textureHeight, bool scaleUpSmallTexture);

class GyroController : public Engine::Cloneable<GyroController> {
public:
    bool gyroEnabled = false;
    Engine::Vector2 firstpoint, secondpoint;
    float xAngle = 0, yAngle = 0, xAngTemp = 0, yAngTemp = 0;
    // The view's rotation as Euler angles (degrees): (yAngle, xAngle, 0) when dragged.
    Engine::Vector3 eulerAngles{0, 0, 0};

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    int finger_ = -1;
};

// The system permissions a scene may need, and whether each is granted. The desktop grants
// them all; a phone port asks its system. Requests are not awaited.
class IPermissions {
public:
    virtual ~IPermissions() = default;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) = 0;
    virtual void RequestUserPermission(const std::string& permission) = 0;
};
class DesktopPermissions final : public IPermissions {
public:
    bool HasUserAuthorizedPermission(const std::string&) override { return true; }
    void RequestUserPermission(const std::string&) override {}
};
// The world's permissions (the desktop's unless a port or a test installs others).
IPermissions& PermissionsOf(Engine::World& world);
void InstallPermissions(Engine::World& world, std::shared_ptr<IPermissions> permissions);

struct PermissionAccess {
    bool SceneNeedThisPermission = false;
};

class AndroidPermissions : public Engine::Cloneable<AndroidPermissions> {
public:
    PermissionAccess MicrophonePersmission, LocationPersmission, CameraPersmission, ExternalStorageWritePersmission;

protected:
    void OnStart() override;
};

}  // namespace Orvik::Photomaton
