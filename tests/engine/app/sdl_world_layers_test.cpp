// The world-space layers and the physics overlay, drawn through a real SDL window (offscreen).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/sdl_backend.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"
#include "engine/ui/world_sprites.h"

namespace {
using namespace Engine;

struct Window {
    World world;
    std::unique_ptr<SdlBackend> backend;
    explicit Window(bool physicsDebug) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        UISystem::Install(world);
        SdlBackendOptions options;
        options.windowWidth = 384;  // the 768 x 1024 screen at half size
        options.windowHeight = 512;
        options.vsync = false;
        options.software = true;
        options.fixedFrameSeconds = 1.0f / 60;
        options.physicsDebug = physicsDebug;
        backend = SdlBackend::Create(world, options);
    }
    const Screenshot& Shot() {
        backend->KeepNextFrame();
        backend->PumpEvents(world);
        world.Step(backend->FrameDelta());
        backend->Present(world);
        return backend->KeptFrame();
    }
    static SDL_Color At(const Screenshot& s, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4;
        return {s.rgba[i], s.rgba[i + 1], s.rgba[i + 2], s.rgba[i + 3]};
    }
};

bool Is(SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12; }

TEST(SdlWorldLayers, WorldSpriteLayersDrawBeneathAndAboveTheCanvases) {
    Window w(false);
    ASSERT_TRUE(w.backend);
    Scene& scene = w.world.CreateScene("layers");
    GameObject& canvas = UI::CreateCanvas(scene, "Canvas", {768, 1024}, 0).GetGameObject();
    // A grey panel over the left half of the screen only.
    auto& panel = UI::CreateRect(canvas, "Panel", {0.25f, 0.5f}, {0, 0}, {384, 1024});
    UI::AddImage(panel, Color::Rgba8(128, 128, 128));
    // A map camera beneath the canvases shows the map layer, a marker camera above shows markers.
    auto add = [&](const char* name, Camera2D::Layer layer, const char* objectLayer, Vector2 at, Color color) {
        auto& c = w.world.CreateObject(std::string(name) + " camera").AddComponent<Camera2D>();
        c.layer = layer;
        c.viewHeight = 10;  // 102.4 screen pixels a unit, 51.2 window pixels
        c.cullingMask = 1u << Layers::NameToLayer(objectLayer);
        GameObject& o = w.world.CreateObject(name);
        o.layer = Layers::NameToLayer(objectLayer);
        o.AddComponent<Transform2D>().localPosition = at;
        auto& r = o.AddComponent<SpriteRenderer>();
        r.size = {1, 1};
        r.color = color;
        return &c;
    };
    Camera2D* map = add("Map", Camera2D::Layer::BeneathCanvases, "Map", {-1.875f, 0}, Color::Rgba8(255, 0, 0));
    add("Marker", Camera2D::Layer::AboveCanvases, "Markers", {1.875f, 2}, Color::Rgba8(0, 0, 255));
    const Screenshot& s = w.Shot();
    ASSERT_GT(s.width, 0);
    EXPECT_TRUE(Is(Window::At(s, 96, 256), 128, 128, 128));  // the map square is under the panel
    EXPECT_TRUE(Is(Window::At(s, 288, 154), 0, 0, 255));     // the marker shows
    EXPECT_TRUE(Is(Window::At(s, 288, 256), 0, 0, 0));       // neither camera shows the other layer
    map->position = {-1.875f - 2.5f, 0};  // the map camera pans left by 2.5 units
    const Screenshot& t = w.Shot();
    // The square is now 2.5 units right of the centre: window x 192 + 2.5 * 51.2.
    EXPECT_TRUE(Is(Window::At(t, 320, 256), 255, 0, 0));
    EXPECT_TRUE(Is(Window::At(t, 96, 256), 128, 128, 128));
}

TEST(SdlWorldLayers, PhysicsDebugOutlinesColliders) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "with the overlay" : "without");
        Window w(debug);
        ASSERT_TRUE(w.backend);
        Scene& scene = w.world.CreateScene("physics");
        GameObject& canvas = UI::CreateCanvas(scene, "Canvas", {768, 1024}, 0).GetGameObject();
        UI::AddImage(UI::CreateFill(canvas, "Background"), Color::White());
        // A static box of 200 x 100 at the centre: its left edge at screen x 284, window x 142.
        UI::CreateRect(canvas, "Wall", {0.5f, 0.5f}, {0, 0}, {200, 100}).GetGameObject().AddComponent<Collider2D>();
        const Screenshot& s = w.Shot();
        ASSERT_GT(s.width, 0);
        bool outlined = false;
        for (int x = 139; x <= 145; ++x) outlined = outlined || Is(Window::At(s, x, 256), 80, 160, 255);
        EXPECT_EQ(outlined, debug);
        EXPECT_TRUE(Is(Window::At(s, 192, 256), 255, 255, 255));  // inside stays as drawn
    }
}

}  // namespace
