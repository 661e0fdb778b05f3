/*
 * Passes the installed provider to each texture it creates and holds the textures through weak
 * pointers, so whoever holds the returned shared pointer decides how long one lives.
 */
#include "engine/media/camera_service.h"

namespace Engine {

CameraService& CameraService::Of(World& world) {
    if (auto* s = world.GetSystem<CameraService>()) return *s;
    return world.AddSystem<CameraService>();
}

CameraService& CameraService::Install(World& world, std::shared_ptr<ICameraProvider> provider) {
    CameraService& s = Of(world);
    // A null argument becomes NoCameraProvider, since Devices() dereferences provider_ unchecked.
    s.provider_ = provider ? std::move(provider) : std::make_shared<NoCameraProvider>();
    return s;
}

std::shared_ptr<LiveCameraTexture> CameraService::CreateTexture(const CameraDevice& device, int width, int height, int fps) {
    auto texture = std::make_shared<LiveCameraTexture>(provider_, device, width, height, fps);
    live_.push_back(texture);
    return texture;
}

void CameraService::OnInput(World&) {
    // Expired entries are dropped here, otherwise live_ would keep growing.
    std::erase_if(live_, [](const std::weak_ptr<LiveCameraTexture>& w) { return w.expired(); });
    for (auto& weak : live_)
        if (auto t = weak.lock()) t->Update();
}

}  // namespace Engine
