/*
 * Builds small worlds of cameras and sprites, turns them into draw lists and checks the resulting
 * quads in screen pixels. WorldScene fixes the screen and the camera's view height so that one
 * world unit is 100 pixels at zoom 1, and QuadBounds reads a command's rectangle back through the
 * index and vertex arrays. The first test covers the mapping in both directions, the second the
 * split into two layers, sorting, culling and disabled renderers.
 */
#include "engine/ui/world_sprites.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {
using namespace Engine;

struct WorldScene {
    World world;
    WorldScene() { world.screen = {800, 1000}; }
    Camera2D& Camera(Vector2 at, float zoom, Camera2D::Layer layer = Camera2D::Layer::BeneathCanvases, int depth = 0) {
        auto& c = world.CreateObject("Camera").AddComponent<Camera2D>();
        c.position = at;
        c.zoom = zoom;
        // The screen is 1000 pixels high, and 1000 / 10 gives the 100 pixels.
        c.viewHeight = 10;  // 100 screen pixels a unit at zoom 1
        c.layer = layer;
        c.depth = depth;
        return c;
    }
    SpriteRenderer& Sprite(const char* name, Vector2 at, Vector2 size, int order = 0) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<Transform2D>().localPosition = at;
        auto& r = o.AddComponent<SpriteRenderer>();
        r.size = size;
        r.sortingOrder = order;
        // The red value encodes the sorting order (0 gives 10, 1 gives 20, 2 gives 30), so a test
        // can tell from a command's colour which sprite it draws.
        r.color = Color::Rgba8(10 * order + 10, 0, 0);
        return r;
    }
};

// The screen rectangle a quad command covers (the four vertices' bounds).
Rect QuadBounds(const DrawList& list, const DrawCommand& cmd) {
    // Starts with the extremes reversed so that the first vertex replaces all four. A command
    // without indices would leave the rectangle inverted.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < cmd.indexCount; ++i) {
        // Indices are taken as positions in the whole list's vertex array, not relative to the
        // command. Vertices shared by two triangles are visited twice, which does not alter the
        // bounds.
        const Vector2 p = list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(cmd.firstIndex + i)])].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

TEST(WorldSprites, CameraPlacesWorldUnitsOnTheScreen) {
    struct Case {
        Vector2 cameraAt;
        float zoom;
        Vector2 spriteAt;
        Rect expected;  // screen pixels, y up
    };
    // A sprite's centre lands at (400, 500) + (sprite - camera) * 100 * zoom. In the zoom 2 row
    // that is (600, 500) with a side of 200, so the lower-left corner is (500, 400).
    const Case cases[] = {
        {{0, 0}, 1, {0, 0}, {350, 450, 100, 100}},      // a 1 x 1 sprite at the centre
        {{0, 0}, 1, {2, -1}, {550, 350, 100, 100}},     // 100 pixels a unit
        {{2, -1}, 1, {2, -1}, {350, 450, 100, 100}},    // the camera follows it
        {{0, 0}, 2, {1, 0}, {500, 400, 200, 200}},      // zoomed in: twice as big, twice as far
        {{0, 0}, 0.5f, {0, 2}, {375, 575, 50, 50}},
    };
    for (const Case& c : cases) {
        WorldScene s;
        Camera2D& camera = s.Camera(c.cameraAt, c.zoom);
        s.Sprite("S", c.spriteAt, {1, 1});
        DrawList beneath, above;
        BuildWorldDrawLists(s.world, beneath, above);
        // With no background set, the single sprite is the only command.
        ASSERT_EQ(beneath.commands.size(), 1u);
        EXPECT_TRUE(above.commands.empty());
        const Rect r = QuadBounds(beneath, beneath.commands[0]);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
        // A touch maps back to where the sprite is.
        const Vector2 back = camera.ScreenToWorld(s.world, r.center());
        EXPECT_NEAR(back.x, c.spriteAt.x, 1e-4f);
        EXPECT_NEAR(back.y, c.spriteAt.y, 1e-4f);
    }
}

TEST(WorldSprites, LayersOrderAndCulling) {
    WorldScene s;
    s.Camera({0, 0}, 1, Camera2D::Layer::AboveCanvases, 1);
    Camera2D& under = s.Camera({0, 0}, 1);
    under.background = Color::Rgba8(0, 40, 0);
    // Created before Early but with a higher order, so drawing in creation order would fail the
    // colour checks below.
    s.Sprite("Late", {0, 0}, {1, 1}, 2);
    s.Sprite("Early", {1, 0}, {1, 1}, 1);
    // Lands 3000 pixels right of the centre, while the screen ends 400 pixels from it.
    s.Sprite("Off screen", {30, 0}, {1, 1}, 0);
    GameObject& parent = s.world.CreateObject("Group");
    auto& pt = parent.AddComponent<Transform2D>();
    pt.localPosition = {-2, 0};
    pt.localScale = {2, 2};
    GameObject& child = parent.AddChild("Child");
    child.AddComponent<Transform2D>().localPosition = {0.5f, 0};  // world x = -1
    child.AddComponent<SpriteRenderer>().size = {1, 1};
    s.world.Step(0.016f);
    DrawList beneath, above;
    BuildWorldDrawLists(s.world, beneath, above);
    // Beneath: the background, then the child (order 0), Early (1), Late (2); the far one culled.
    ASSERT_EQ(beneath.commands.size(), 4u);
    // The three visible sprites again, but no background, because only the other camera was given
    // one.
    ASSERT_EQ(above.commands.size(), 3u);
    EXPECT_EQ(beneath.commands[0].color, Color::Rgba8(0, 40, 0));
    const Rect childRect = QuadBounds(beneath, beneath.commands[1]);
    // The parent's scale applies to the child's offset: -2 + 2 * 0.5 = -1 unit, or 100 pixels left
    // of the centre.
    EXPECT_NEAR(childRect.center().x, 400 - 100, 1e-3f);
    EXPECT_NEAR(childRect.width, 200, 1e-3f);  // scaled by its parent
    EXPECT_EQ(beneath.commands[2].color, Color::Rgba8(20, 0, 0));
    EXPECT_EQ(beneath.commands[3].color, Color::Rgba8(30, 0, 0));
    // A disabled renderer leaves the lists.
    s.world.FindObject("Late")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    // The lists are passed in still full; the count drops from 4 to 3 only if they are rebuilt and
    // not appended to.
    BuildWorldDrawLists(s.world, beneath, above);
    EXPECT_EQ(beneath.commands.size(), 3u);
}

}  // namespace
