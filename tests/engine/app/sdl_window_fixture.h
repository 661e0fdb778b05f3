// A world drawn into a small offscreen SDL window: the portrait phone screen (768 x 1024) shown
// at half size, a canvas that maps one canvas unit to one screen pixel, and a white background.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/app/sdl_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"

namespace Engine::Testing {

struct SdlWindowFixture : ::testing::Test {
    World world;
    std::unique_ptr<SdlBackend> backend;
    Scene* scene = nullptr;
    GameObject* root = nullptr;

    void SetUp() override {
        // No display is needed, and pixels are the same on every machine.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        UISystem::Install(world);
        SdlBackendOptions options;
        options.windowWidth = 384;
        options.windowHeight = 512;
        options.vsync = false;
        options.software = true;
        options.fixedFrameSeconds = 1.0f / 60;
        std::string error;
        backend = SdlBackend::Create(world, options, &error);
        ASSERT_TRUE(backend) << error;
        scene = &world.CreateScene("test");
        root = &UI::CreateCanvas(*scene, "Canvas", {768, 1024}, 0).GetGameObject();
        UI::AddImage(UI::CreateFill(*root, "Background"), Color::White());
    }
    void TearDown() override { backend.reset(); }

    void Frame() {
        backend->PumpEvents(world);
        world.Step(backend->FrameDelta());
        backend->Present(world);
    }
    // The window's pixel (x from the left, y from the top) after one more frame.
    struct Rgba {
        int r, g, b, a;
    };
    const Screenshot& Shot() {
        backend->KeepNextFrame();
        Frame();
        return backend->KeptFrame();
    }
    static Rgba At(const Screenshot& s, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4;
        return {s.rgba[i], s.rgba[i + 1], s.rgba[i + 2], s.rgba[i + 3]};
    }
    // A rectangle given by its bottom-left corner and size in screen pixels.
    RectTransform& Place(GameObject& parent, const char* name, Rect r) {
        return UI::CreateRect(parent, name, {0, 0}, r.center(), r.size());
    }
};

inline bool Near(SdlWindowFixture::Rgba c, int r, int g, int b, int tolerance = 3) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace Engine::Testing
