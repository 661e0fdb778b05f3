#include "engine/ui/warped_image.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

struct WarpedFixture : testing::Test {
    Harness h{1000, 1000};
    Scene& scene = h.world().CreateScene("warped");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", {1000, 1000});
    DrawList list;
    WarpedImage& Add(const std::array<Vector2, 4>& corners) {
        auto& rect = UI::CreateRect(canvas.GetGameObject(), "poster", {0.5f, 0.5f}, {0, 0}, {10, 10});
        auto& image = rect.GetGameObject().AddComponent<WarpedImage>();
        image.texture = std::make_shared<Texture>(4, 4);
        image.SetCornersInParent(corners);
        return image;
    }
};

TEST_F(WarpedFixture, TheGridFollowsThePerspectiveOfTheQuad) {
    // A picture seen tilted away: the top edge farther, so shorter. Canvas space, origin at the
    // canvas's centre (its pivot); the screen is the canvas shifted by half of it.
    const std::array<Vector2, 4> corners{Vector2{-100, 200}, {100, 200}, {300, -200}, {-300, -200}};
    WarpedImage& image = Add(corners);
    image.subdivisions = 4;
    BuildDrawList(h.world(), list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].indexCount, 4 * 4 * 6);
    EXPECT_EQ(list.commands[0].texture, image.texture.get());
    const auto vertex = [&](int i, int j) { return list.vertices[static_cast<size_t>(j * 5 + i)]; };
    const Vector2 centre{500, 500};
    const struct {
        int i, j;
        Vector2 at, uv;
    } expected[] = {
        {0, 0, corners[0] + centre, {0, 0}},
        {4, 0, corners[1] + centre, {1, 0}},
        {4, 4, corners[2] + centre, {1, 1}},
        {0, 4, corners[3] + centre, {0, 1}},
    };
    for (const auto& e : expected) {
        EXPECT_NEAR(vertex(e.i, e.j).position.x, e.at.x, 1e-3f);
        EXPECT_NEAR(vertex(e.i, e.j).position.y, e.at.y, 1e-3f);
        EXPECT_EQ(vertex(e.i, e.j).uv, e.uv);
    }
    // The picture's middle is where the quad's diagonals cross, nearer the far (top) edge than
    // halfway: an affine split would put it at y = 500.
    const Vector2 middle = vertex(2, 2).position;
    EXPECT_NEAR(middle.x, 500, 1e-3f);
    EXPECT_NEAR(middle.y, 600, 1e-2f);  // the diagonals cross a quarter of the height below the top
}

TEST_F(WarpedFixture, TouchesLandOnTheQuadsBoxAndABrokenQuadDrawsNothing) {
    WarpedImage& image = Add({Vector2{-100, 200}, {100, 200}, {300, -200}, {-300, -200}});
    auto& button = image.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    h.Frames();
    h.Tap(Vector2{500 - 250, 500 - 150});  // inside the box, near its lower-left corner
    EXPECT_EQ(clicks, 1);
    h.Tap(Vector2{500 + 350, 500});  // outside it
    EXPECT_EQ(clicks, 1);

    image.SetCornersInParent({Vector2{0, 0}, {100, 100}, {100, 0}, {0, 100}});  // crossed
    BuildDrawList(h.world(), list);
    EXPECT_TRUE(list.commands.empty());
}

}  // namespace
