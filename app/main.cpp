// `rovanter-player`: the player with its SDL window and sound (see player.h).
#include <memory>

#include "app/player.h"
#include "engine/app/sdl_backend.h"
#include "engine/audio/audio_device.h"

namespace {

using namespace Rovanter::App;

// Lets RunPlayer drive the SDL backend through the PlayerWindow interface. It owns the backend,
// and each call is passed on unchanged, so it keeps no state of its own.
class SdlWindow final : public PlayerWindow {
  public:
    explicit SdlWindow(std::unique_ptr<Engine::SdlBackend> sdl) : sdl_(std::move(sdl)) {}
    bool PumpEvents(Engine::World& world) override { return sdl_->PumpEvents(world); }
    float FrameDelta() override { return sdl_->FrameDelta(); }
    void Present(Engine::World& world) override { sdl_->Present(world); }
    void ScreenshotNextFrame(std::string path) override { sdl_->ScreenshotNextFrame(std::move(path)); }
    bool ScreenshotTaken() const override { return sdl_->ScreenshotTaken(); }
    bool ScreenshotOk() const override { return sdl_->ScreenshotOk(); }

  private:
    std::unique_ptr<Engine::SdlBackend> sdl_;
};

// The window the options ask for; a rehearsal and a photograph run as fast as they can.
std::unique_ptr<PlayerWindow> Open(Engine::World& world, const PlayerOptions& o, bool photograph, std::string* error) {
    Engine::SdlBackendOptions so;
    so.orientation = o.landscape ? Engine::ScreenOrientation::Landscape : Engine::ScreenOrientation::Portrait;
    so.software = o.software;
    so.physicsDebug = o.physicsDebug;
    // Without --window-size the vector is empty and the backend's default size stays.
    if (o.windowSize.size() == 2) {
        so.windowWidth = o.windowSize[0];
        so.windowHeight = o.windowSize[1];
    }
    // The limit is lifted for both rehearsals and photographs, but only a photograph is given a
    // set frame length.
    so.frameLimit = !o.rehearse && !photograph;
    if (photograph) so.fixedFrameSeconds = kPhotographFrameSeconds;
    // Sound is installed only after the window exists. On failure null goes back to the caller,
    // and Create has been given `error` for the reason.
    auto sdl = Engine::SdlBackend::Create(world, so, error);
    if (!sdl) return nullptr;
    Engine::AudioDevice::Install(world);
    return std::make_unique<SdlWindow>(std::move(sdl));
}

// RunPlayer receives Open as a function, so the window is made when the player asks for it, not
// here.
int Run(int argc, char** argv) { return RunPlayer(argc, argv, Open); }

}  // namespace

int main(int argc, char** argv) { return RunGuarded(Run, argc, argv); }
