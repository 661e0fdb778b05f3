/*
 * Checks the draw commands made from a UI hierarchy. The fixture's tests set up a few objects on a
 * 1000 x 1000 canvas, call Build once the hierarchy is complete, and read the commands, whose
 * index ranges point into vertex and index arrays shared by the whole list. The last test needs no
 * scene and reads the pixels of generated shapes directly.
 */
#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

struct DrawFixture : testing::Test {
    // Members are initialised in the order they are declared; scene is taken from h and canvas
    // from scene, so these three must keep this order.
    Harness h{1000, 1000};
    Scene& scene = h.world().CreateScene("draw");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", {1000, 1000});
    DrawList list;
    void Build() { BuildDrawList(h.world(), list); }
    // Screen bounds of a mesh command's vertices.
    Rect Bounds(const DrawCommand& c) {
        // The bounds start inside out, so the first vertex replaces all four; a command with no
        // indices would return them still reversed.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            const Vector2 p = list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(i)])].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
};

TEST_F(DrawFixture, OrderClipAndAlphaFollowTheHierarchy) {
    auto& back = UI::CreateRect(canvas.GetGameObject(), "back", {0.5f, 0.5f}, {0, 0}, {400, 400});
    UI::AddImage(back, Color::Rgba8(255, 0, 0));
    back.GetGameObject().AddComponent<Mask>();
    back.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    // back covers 300 to 700 on both axes and inner 600 to 1000 across, so inner sticks out of the
    // mask and its clip must be back's rectangle, not its own.
    auto& inner = UI::CreateRect(back.GetGameObject(), "inner", {0.5f, 0.5f}, {300, 0}, {400, 100});
    UI::AddImage(inner, Color{0, 1, 0, 0.8f});
    UI::AddText(UI::CreateRect(canvas.GetGameObject(), "label", {0.5f, 0.5f}, {0, 0}, {300, 80}), "Été");
    Build();
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Mesh);
    EXPECT_FALSE(list.commands[0].clip) << "a mask does not clip itself";
    ASSERT_TRUE(list.commands[1].clip);
    EXPECT_EQ(*list.commands[1].clip, (Rect{300, 300, 400, 400}));
    EXPECT_NEAR(list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(list.commands[1].firstIndex)])].color.a, 0.4f, 1e-4f)
        << "colour alpha times the group's";
    EXPECT_EQ(list.commands[2].kind, DrawCommand::Kind::Text) << "drawn last, on top";
}

TEST_F(DrawFixture, SlicedImageKeepsItsCornersAtSize) {
    auto& panel = UI::CreateRect(canvas.GetGameObject(), "panel", {0.5f, 0.5f}, {0, 0}, {300, 120});
    Image& image = UI::AddImage(panel, Color::White(), Shapes::RoundedRect(20));
    image.type = Image::Type::Sliced;
    Build();
    ASSERT_EQ(list.commands.size(), 1u);
    // Slicing cuts the image into 3 x 3 quads, each two triangles of three indices: 54 in all.
    EXPECT_EQ(list.commands[0].indexCount, 9 * 6);
    EXPECT_EQ(Bounds(list.commands[0]), (Rect{350, 440, 300, 120}));
    // The first quad is the lower-left corner: 21 x 21 units whatever the panel's size.
    const auto& v = list.vertices;
    const auto& idx = list.indices;
    const size_t first = static_cast<size_t>(list.commands[0].firstIndex);
    float maxX = 0, maxY = 0;
    for (size_t i = first; i < first + 6; ++i) maxX = std::max(maxX, v[static_cast<size_t>(idx[i])].position.x), maxY = std::max(maxY, v[static_cast<size_t>(idx[i])].position.y);
    EXPECT_NEAR(maxX - 350, 21, 1e-3f);
    EXPECT_NEAR(maxY - 440, 21, 1e-3f);
}

// Each rectangle has its own reason to be left out: zero alpha, an inactive object, a disabled
// component.
TEST_F(DrawFixture, HiddenAndTransparentThingsAreNotDrawn) {
    auto& a = UI::CreateRect(canvas.GetGameObject(), "a");
    UI::AddImage(a).color.a = 0;
    auto& b = UI::CreateRect(canvas.GetGameObject(), "b");
    UI::AddImage(b);
    b.GetGameObject().SetActive(false);
    auto& c = UI::CreateRect(canvas.GetGameObject(), "c");
    UI::AddImage(c).SetEnabled(false);
    Build();
    EXPECT_TRUE(list.commands.empty());
}

TEST(Shapes, RoundedCornersAreTransparentAndTheMiddleOpaque) {
    auto s = Shapes::RoundedRect(12);
    EXPECT_EQ(s->texture->Width(), 28);
    EXPECT_EQ(s->texture->GetPixel(0, 0).a, 0);
    EXPECT_EQ(s->texture->GetPixel(14, 14).a, 1);
    EXPECT_EQ(Shapes::RoundedRect(12), s) << "shared per shape";
    auto ring = Shapes::Disc(40, 4);
    EXPECT_EQ(ring->texture->GetPixel(20, 20).a, 0) << "a ring is hollow";
    // About 17 pixels from the middle of a disc 40 across, so within the outer 4 that form the
    // ring.
    EXPECT_GT(ring->texture->GetPixel(20, 37).a, 0.9f);
}

}  // namespace
