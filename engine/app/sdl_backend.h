// The SDL2 front end: a desktop window shaped like a phone screen (portrait 9:16 unless a scene
// asks for landscape), resizable; the screen fills it when its shape is a phone's and is
// letterboxed otherwise. It feeds mouse, fingers and keyboard into the world's input, draws the
// UI with the GPU renderer (the software one when there is no GPU), paces frames to the
// display's refresh, rests on a still picture, and can photograph a frame.
// Each frame draws the world-space layer beneath the canvases, the canvases, the world-space
// layer above them, then (when asked) the physics debug overlay.
//
// The world sees a logical screen (world.screen, pixels) with a fixed short side; the window's
// shape decides the long side, its size only how big the screen is shown. A scene turns the
// phone by setting world.screen's orientation; the window turns at the next frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/backend.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/letterbox.h"
#include "engine/ui/draw_list.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine {

class FontLibrary;
class FrameCapture;
class SdlDrawListRenderer;
class TtfTextMeasurer;

struct SdlBackendOptions {
    std::string title = "Rovanter";
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int windowWidth = 0, windowHeight = 0;  // 0: as large as fits the desktop
    bool vsync = true;
    // At most one frame per display refresh, vsync or not, and slow idle steps while the picture
    // stays the same (see FramePacer). Off: as fast as the machine goes (a rehearsal).
    bool frameLimit = true;
    bool software = false;        // skip the GPU renderer
    float fixedFrameSeconds = 0;  // > 0: every frame advances exactly this (screenshots, checks)
    float maxFrameSeconds = 0.1f; // longer frames (a dragged window, a debugger) are cut to this
    std::string dataDirectory;    // holds fonts/; empty: the installed data folder
    bool physicsDebug = false;    // outlines colliders and marks contacts over the picture
};

// One photographed frame: RGBA8, top row first, window pixels.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

class SdlBackend final : public Backend {
public:
    // None, with the reason in *error, when there is no display or no renderer.
    static std::unique_ptr<SdlBackend> Create(World& world, const SdlBackendOptions& options, std::string* error = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool PumpEvents(World& world) override;
    float FrameDelta() override;
    void Present(World& world) override;

    // Turns the phone at once: the logical screen swaps its sides and the window follows.
    void SetOrientation(World& world, ScreenOrientation orientation);
    ScreenOrientation Orientation() const { return orientation_; }

    // The next Present also writes what the window shows to a PNG file.
    void ScreenshotNextFrame(std::string path) {
        screenshotPath_ = std::move(path);
        screenshotTaken_ = screenshotOk_ = false;
    }
    bool ScreenshotTaken() const { return screenshotTaken_; }
    bool ScreenshotOk() const { return screenshotOk_; }
    // What the window showed at the last Present that was asked to keep it.
    void KeepNextFrame() { keepFrame_ = true; }
    const Screenshot& KeptFrame() const { return kept_; }

    const Letterbox& CurrentLetterbox() const { return box_; }
    std::string RendererName() const;
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SdlDrawListRenderer& Drawer() { return *drawer_; }

private:
    SdlBackend() = default;
    void UpdateLetterbox(World& world);
    void FollowScreenOrientation(const World& world);
    void TurnWindow(bool landscape);
    Vector2 WindowToScreen(float x, float y) const;
    int TouchId(std::int64_t finger, bool create);
    bool SecondaryMouse(World& world, const SDL_Event& e);
    bool ReadFrame(Screenshot& out);
    void DeliverCapture(FrameCapture& capture);
    void Pace();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<TtfTextMeasurer> measurer_;
    std::unique_ptr<SdlDrawListRenderer> drawer_;
    DrawList list_;
    DrawList worldBeneath_, worldAbove_;  // world-space sprites under and over the canvases
    Letterbox box_;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    SdlBackendOptions options_;
    bool paceByHand_ = false;
    FramePacer pacer_;
    bool sawEvent_ = false;
    std::uint64_t lastCounter_ = 0, presentedCounter_ = 0;
    bool mouseDown_ = false;
    bool rightDown_ = false;
    std::unordered_map<std::int64_t, int> fingers_;
    std::string screenshotPath_;
    bool screenshotTaken_ = false, screenshotOk_ = false;
    bool keepFrame_ = false;
    Screenshot kept_;
};

}  // namespace Engine
