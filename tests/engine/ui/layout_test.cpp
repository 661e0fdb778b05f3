/*
 * Checks where layout groups put their children: a group is added to a 400 x 300 panel, a frame is
 * run, and the child rectangles are measured from the panel's top-left corner. The group
 * overwrites the positions the children were created with, and a setting changed later is checked
 * only after another frame. The scroll view test forces its rebuild at once and needs no frame.
 */
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

struct LayoutFixture : testing::Test {
    Harness h{1000, 1000};
    Scene& scene = h.world().CreateScene("layout");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", {1000, 1000});
    RectTransform& panel = UI::CreateRect(canvas.GetGameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    std::vector<RectTransform*> AddChildren(int n, Vector2 size = {50, 50}) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) out.push_back(&UI::CreateRect(panel.GetGameObject(), "c" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, size));
        return out;
    }
    // Child rectangle relative to the panel's top-left corner, y down.
    Rect FromTopLeft(const RectTransform& rt) {
        const Rect p = panel.WorldRect(), r = rt.WorldRect();
        // World y points up, so the distance down is taken between the top edges: a panel top at
        // 650 and a child top at 635 give y = 15.
        return {r.x - p.x, p.yMax() - r.yMax(), r.width, r.height};
    }
};

TEST_F(LayoutFixture, GridFillsRowsFromTheStartCornerWithSpacingAndPadding) {
    auto& grid = panel.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 80};
    grid.spacing = {10, 5};
    // The first value is the left padding and the third the top one, as the 20 and 15 in the
    // expected rectangles show.
    grid.padding = {20, 0, 15, 0};
    auto kids = AddChildren(5);
    h.Frames(1);
    // 400 wide - 20 padding fits three 100-wide cells with 10 spacing.
    EXPECT_EQ(FromTopLeft(*kids[0]), (Rect{20, 15, 100, 80}));
    EXPECT_EQ(FromTopLeft(*kids[2]), (Rect{240, 15, 100, 80}));
    EXPECT_EQ(FromTopLeft(*kids[3]), (Rect{20, 100, 100, 80}));

    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.startCorner = GridLayoutGroup::Corner::UpperRight;
    h.Frames(1);
    // Only the filling order is mirrored: the two columns still stand at x = 20 and 20 + 100 + 10
    // = 130, and the first child takes the right one.
    EXPECT_EQ(FromTopLeft(*kids[0]), (Rect{130, 15, 100, 80}));
    EXPECT_EQ(FromTopLeft(*kids[1]), (Rect{20, 15, 100, 80}));
    EXPECT_EQ(FromTopLeft(*kids[4]), (Rect{130, 185, 100, 80}));
}

TEST_F(LayoutFixture, VerticalGroupStacksAndExpandsChildren) {
    auto& v = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    v.padding = {5, 5, 5, 5};
    auto kids = AddChildren(3);
    kids[1]->GetGameObject().AddComponentWith<LayoutElement>([](LayoutElement& e) {
        e.preferredHeight = 100;
        e.flexibleHeight = 0;
    });
    v.childForceExpandHeight = false;
    h.Frames(1);
    // Children without a preferred height get 0, the element gets 100; width fills the panel.
    EXPECT_EQ(FromTopLeft(*kids[0]), (Rect{5, 5, 390, 0}));
    EXPECT_EQ(FromTopLeft(*kids[1]), (Rect{5, 15, 390, 100}));
    EXPECT_EQ(FromTopLeft(*kids[2]), (Rect{5, 125, 390, 0}));

    v.childForceExpandHeight = true;  // the 160 left over is shared out evenly
    h.Frames(1);
    // Padding takes 10, the two gaps 20 and the preferred height 100, which leaves 170, about
    // 56.67 per child. The middle child gets its share although its flexibleHeight is 0.
    const float share = (300 - 10 - 20 - 100) / 3.0f;
    EXPECT_NEAR(FromTopLeft(*kids[1]).height, 100 + share, 1e-3f);
    EXPECT_NEAR(FromTopLeft(*kids[2]).yMax(), 295, 1e-3f);
}

TEST_F(LayoutFixture, UncontrolledChildrenKeepTheirSizeAndAreAligned) {
    auto& v = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    v.childControlHeight = v.childControlWidth = false;
    v.childForceExpandHeight = v.childForceExpandWidth = false;
    v.childAlignment = TextAnchor::MiddleCenter;
    v.spacing = 20;
    auto kids = AddChildren(2, {60, 40});
    h.Frames(1);
    // The pair is 40 + 20 + 40 = 100 high, so (300 - 100) / 2 = 100 lies above it and (400 - 60) /
    // 2 = 170 to its left.
    EXPECT_EQ(FromTopLeft(*kids[0]), (Rect{170, 100, 60, 40}));
    EXPECT_EQ(FromTopLeft(*kids[1]), (Rect{170, 160, 60, 40}));
}

TEST_F(LayoutFixture, ContentSizeFitterGrowsAListWithItsRows) {
    ScrollRect& scroll = UI::CreateScrollView(canvas.GetGameObject(), "Scroll", {0.5f, 0.5f}, {0, 0}, {300, 200});
    GameObject& content = scroll.content->GetGameObject();
    for (int i = 0; i < 6; ++i) UI::CreateRect(content, "row" + std::to_string(i), {0.5f, 1}, {0, 0}, {0, 100});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*scroll.content);
    // 6 rows of 100, 5 gaps of 8, padding 8 + 8.
    EXPECT_NEAR(scroll.content->rect().height, 6 * 100 + 5 * 8 + 16, 1e-3f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-3f) << "a new list shows its top";
    // 0 is the end of the list, so the bottom edges of content and viewport must meet.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(scroll.content->WorldRect().yMin(), scroll.viewport->WorldRect().yMin(), 1e-2f);
}

}  // namespace
