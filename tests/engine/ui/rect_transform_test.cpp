/*
 * Checks the world geometry of UI rectangles against numbers worked out by hand, then against a
 * recomputation of the same geometry. Two parameterised tables feed anchors, pivots, offsets and
 * screen sizes through one test body each, and a single test covers nested scale, rotation and
 * conversion between local and world points. The last test reads a rectangle's geometry, changes
 * something it depends on, and compares it with a copy of the tree. The order read, change, copy,
 * compare matters there: without the first read there would be no cached value that could go
 * stale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

// Allows 1e-3 on each side, because the rectangles come out of float products and rotations. The
// four checks are expectations, so one failure still reports the other sides.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Each row resolves as size = anchor span + sizeDelta and pivot point = point between the anchors
// + anchoredPosition. In StretchInset the span is 1000 x 500, so the size is 960 x 480; the pivot
// lands at (505, 250), and going back half the size gives the lower-left corner (25, 10).
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;  // inside a 1000 x 500 parent whose lower-left corner is at (0, 0)
};

class AnchorTable : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTable, WorldRectangleFollowsAnchorsPivotAndOffsets) {
    World world;
    world.screen = {1000, 500};
    GameObject& parent = world.CreateObject("parent");
    auto& prt = parent.AddComponent<RectTransform>();
    // Zero anchors and a zero pivot pin the parent's lower-left corner to the world origin, so the
    // expected world rectangles are also positions inside the parent.
    prt.anchorMin = {0, 0};
    prt.anchorMax = {0, 0};
    prt.pivot = {0, 0};
    prt.sizeDelta = {1000, 500};
    const auto& c = GetParam();
    auto& rt = parent.AddChild("child").AddComponentWith<RectTransform>([&](RectTransform& r) {
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
    });
    ExpectRect(rt.WorldRect(), c.expectedWorld);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Ui, AnchorTable,
    testing::Values(
        AnchorCase{"CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
        AnchorCase{"TopLeftPivotTopLeft", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 430, 100, 50}},
        AnchorCase{"Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 500}},
        AnchorCase{"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-40, -20}, {25, 10, 960, 480}},
        AnchorCase{"StretchWidthOnly", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {-100, 80}, {50, 170, 900, 80}},
        AnchorCase{"BottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {790, 10, 200, 100}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RectTransform, ScaleRotationAndPointConversions) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& parent = o.AddComponent<RectTransform>();
    parent.anchorMin = parent.anchorMax = {0, 0};
    parent.anchoredPosition = {500, 500};
    parent.localScale = {2, 2, 1};
    auto& child = o.AddChild("c").AddComponent<RectTransform>();
    child.sizeDelta = {100, 40};
    child.anchoredPosition = {10, 0};
    child.localRotationZ = 90;
    // The parent's scale also applies to the child's offset: 500 + 2 * 10 = 520.
    EXPECT_NEAR(child.position().x, 520, 1e-3f);
    // The 100 x 40 child is doubled to 200 x 80, and the quarter turn swaps the sides to 80 x 200
    // around (520, 500). WorldRect is the upright box around the turned rectangle.
    ExpectRect(child.WorldRect(), {520 - 40, 500 - 100, 80, 200});
    const Vector2 back = child.WorldToLocal(child.LocalToWorld({30, -7}));
    EXPECT_NEAR(back.x, 30, 1e-3f);
    EXPECT_NEAR(back.y, -7, 1e-3f);
    // The target is in world coordinates, so the parent's offset of 500 and scale of 2 have to be
    // undone to reach it.
    child.SetPosition({100, 100});
    EXPECT_NEAR(child.position().x, 100, 1e-3f);
    EXPECT_NEAR(child.position().y, 100, 1e-3f);
    EXPECT_TRUE(child.ContainsWorldPoint({100 + 30, 100 + 0}));   // rotated: tall, narrow
    // Without the turn the child would reach 100 to each side and contain this point; turned, it
    // reaches only 40.
    EXPECT_FALSE(child.ContainsWorldPoint({100 + 90, 100 + 0}));
}

struct ScreenCase {
    int width, height;
    float match;
    float expectedScale;
};

class CanvasScaling : public testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScaling, ReferenceResolutionFitsTheScreen) {
    const auto& c = GetParam();
    Harness h(c.width, c.height);
    Scene& scene = h.world().CreateScene("s");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", Canvas::kPortrait, c.match);
    EXPECT_NEAR(canvas.ScaleFactor(), c.expectedScale, 1e-3f);
    auto* rt = canvas.GetComponent<RectTransform>();
    // The canvas covers the screen exactly, whatever the scale.
    ExpectRect(rt->WorldRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    // A child anchored to the top-right corner stays in that corner.
    auto& corner = UI::CreateRect(canvas.GetGameObject(), "corner", {1, 1}, {-50, -50}, {100, 100});
    // The inset is in canvas units, so it shrinks with the scale: on a 768 x 1024 screen the
    // corner sits at 743, 999. Any rounding in expectedScale is multiplied by 50 here, hence the
    // wider tolerance.
    EXPECT_NEAR(corner.position().x, c.width - 50 * c.expectedScale, 0.05f);
    EXPECT_NEAR(corner.position().y, c.height - 50 * c.expectedScale, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Ui, CanvasScaling,
                         testing::Values(ScreenCase{1536, 2048, 0.5f, 1.0f},    // reference
                                         ScreenCase{768, 1024, 0.5f, 0.5f},     // same shape, half size
                                         ScreenCase{1080, 2340, 0.0f, 1080.0f / 1536},  // tall phone, match width
                                         ScreenCase{1080, 2340, 1.0f, 2340.0f / 2048},  // match height
                                         ScreenCase{1080, 2340, 0.5f, 0.896109f}));       // log-average

}  // namespace

namespace {
// Cached geometry must never outlive what it was computed from: after each change, a rectangle
// whose geometry was read before reads the same as a fresh copy of the tree that never was.
struct CacheCase {
    const char* name;
    std::function<void(GameObject& root)> change;
};

// C hangs below the stretched B, which hangs below A, so a change to A has to travel through two
// levels to reach it. D stands apart as a turned parent to move C under.
TEST(RectTransformCache, EveryChangeAboveOrOnARectangleReachesItsGeometry) {
    auto rectOf = [](GameObject& root, const char* path) { return root.Find(path)->GetComponent<RectTransform>(); };
    const CacheCase cases[] = {
        {"own position", [&](GameObject& r) { rectOf(r, "A/B/C")->anchoredPosition = {13, -7}; }},
        {"own size", [&](GameObject& r) { rectOf(r, "A/B/C")->sizeDelta = {10, 90}; }},
        {"own pivot", [&](GameObject& r) { rectOf(r, "A/B/C")->pivot = {0, 1}; }},
        {"own anchors", [&](GameObject& r) { rectOf(r, "A/B/C")->SetAnchors({0, 0}, {1, 0.5f}); }},
        {"own scale and turn", [&](GameObject& r) {
             rectOf(r, "A/B/C")->localScale = {2, 0.5f, 1};
             rectOf(r, "A/B/C")->localRotationZ = 33;
         }},
        {"parent position", [&](GameObject& r) { rectOf(r, "A/B")->anchoredPosition = {-40, 25}; }},
        {"grandparent size (stretched child)", [&](GameObject& r) { rectOf(r, "A")->sizeDelta = {700, 300}; }},
        {"grandparent turn", [&](GameObject& r) { rectOf(r, "A")->localRotationZ = -20; }},
        {"root scale", [&](GameObject& r) { r.GetComponent<RectTransform>()->localScale = {0.5f, 0.5f, 1}; }},
        {"screen size", [&](GameObject& r) { r.GetWorld()->screen = {900, 1600}; }},
        {"moved under another parent", [&](GameObject& r) { r.Find("A/B/C")->SetParent(r.Find("D")); }},
        {"parent rectangle destroyed", [&](GameObject& r) {
             // The stretch parent B loses its rectangle: C measures against A.
             GameObject& b = *r.Find("A/B");
             for (const auto& c : b.Components())
                 if (dynamic_cast<RectTransform*>(c.get())) r.GetWorld()->Destroy(c.get());
             // Runs after the loop over the components and before any geometry is read again, so
             // the destruction is carried through without time passing.
             r.GetWorld()->Step(0);
         }},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.screen = {1200, 800};
        GameObject& root = world.CreateObject("Root");
        root.AddComponent<RectTransform>().sizeDelta = {1000, 600};
        RectTransform& a = UI::CreateRect(root, "A", {0.25f, 0.5f}, {30, 40}, {400, 200});
        RectTransform& b = UI::CreateFill(a.GetGameObject(), "B", 10);
        b.localRotationZ = 10;
        RectTransform& cRect = UI::CreateRect(b.GetGameObject(), "C", {1, 1}, {-20, -30}, {60, 50});
        // An off-centre pivot makes a lost scale, turn or pivot change show up in the corners.
        cRect.pivot = {0.2f, 0.7f};
        UI::CreateRect(root, "D", {0.8f, 0.2f}, {0, 0}, {120, 80}).localRotationZ = 45;
        // Warm every cache, then change.
        (void)cRect.GetWorldCorners();
        (void)rectOf(root, "D")->WorldMatrix();
        c.change(root);
        // Only the re-parenting case leaves C under D; in the others it is still found at its
        // first path.
        RectTransform& warm = root.Find("D/C") ? *rectOf(root, "D/C") : *rectOf(root, "A/B/C");
        // Copied after the change, so its geometry is computed from the new values. It lives in
        // the same world and therefore sees the same screen size.
        GameObject& copy = world.Instantiate(root);
        RectTransform& cold = root.Find("D/C") ? *rectOf(copy, "D/C") : *rectOf(copy, "A/B/C");
        const auto w = warm.GetWorldCorners(), k = cold.GetWorldCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(w[i].x, k[i].x, 1e-3f) << i;
            EXPECT_NEAR(w[i].y, k[i].y, 1e-3f) << i;
        }
        world.DestroyImmediate(&copy);
    }
}
}  // namespace
