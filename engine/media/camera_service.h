// The cameras of a world. The app installs the provider (a file from `--camera FILE`, the
// machine's devices, or none); game code lists devices and creates live camera textures here,
// and the service updates every live texture once per frame (input phase, so game code of the
// same frame sees the new picture). A world without an installed service gets one with no
// camera on first use.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/media/camera_source.h"
#include "engine/media/live_camera_texture.h"

namespace Engine {

class CameraService final : public WorldSystem {
public:
    explicit CameraService(std::shared_ptr<ICameraProvider> provider = std::make_shared<NoCameraProvider>())
        : provider_(std::move(provider)) {}

    // The world's service; installed with NoCameraProvider when it has none.
    static CameraService& Of(World& world);
    // Replaces the provider (cameras already created keep theirs).
    static CameraService& Install(World& world, std::shared_ptr<ICameraProvider> provider);

    std::vector<CameraDevice> Devices() const { return provider_->Devices(); }
    bool HasCamera() const { return !Devices().empty(); }
    // A camera texture, not yet playing, updated by this service every frame while it lives.
    std::shared_ptr<LiveCameraTexture> CreateTexture(const CameraDevice& device, int width, int height, int fps);
    const std::shared_ptr<ICameraProvider>& Provider() const { return provider_; }

    SystemPhase Phase() const override { return SystemPhase::Platform; }
    void OnInput(World&) override;

private:
    std::shared_ptr<ICameraProvider> provider_;
    std::vector<std::weak_ptr<LiveCameraTexture>> live_;
};

}  // namespace Engine
