/*
 * Checks that the helper's resets bring a scroll view's normalized position to 1 on the chosen
 * axis, end any gliding, and do nothing when no view is assigned. The fixture lays out content
 * larger than its view and leaves it at position 0 on both axes, so a reset has a visible distance
 * to cover. The tests then call the helper and read the position back from the view itself.
 */
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "ui/scroll_view_helper.h"

namespace {
using namespace Engine;
using Rovanter::ScrollViewHelper;

// A scroll view of 600 x 600 over content twice as wide and five times as tall, moved by hand
// to its bottom-left corner the way a reader's drags leave it.
struct ScrollFixture : testing::Test {
    Harness h{1536, 2048};
    Scene& scene = h.world().CreateScene("scroll");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", Canvas::kPortrait);
    ScrollRect& view = UI::CreateScrollView(canvas.GetGameObject(), "Scroll", {0.5f, 0.5f}, {0, 0}, {600, 600});
    ScrollViewHelper& helper = view.GetGameObject().AddComponentWith<ScrollViewHelper>(
        [&](ScrollViewHelper& s) { s.scrollView = view; });

    void SetUp() override {
        view.horizontal = true;
        RectTransform& content = *view.content;
        content.sizeDelta.x = 600;  // the viewport's width plus 600
        UI::CreateRect(content.GetGameObject(), "Tall", {0.5f, 1}, {0, 0}, {1200, 3000});
        // The content must be laid out before it is scrolled: a normalized position is a share of
        // the overflow, which is known only once the sizes are.
        h.Frames(3);
        view.SetNormalizedPosition({0, 0});
        ASSERT_NEAR(view.verticalNormalizedPosition(), 0, 1e-3);
        ASSERT_NEAR(view.horizontalNormalizedPosition(), 0, 1e-3);
    }
};

TEST_F(ScrollFixture, EachResetMovesItsOwnAxisToOne) {
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing; the fixture's
        // helper is passed in as the argument.
        void (*reset)(ScrollViewHelper&);
        float horizontal, vertical;
    };
    const Case cases[] = {
        {[](ScrollViewHelper& s) { s.ResetVerticalScroll(); }, 0, 1},
        {[](ScrollViewHelper& s) { s.ResetHorizontalScroll(); }, 1, 0},
        {[](ScrollViewHelper& s) { s.ResetScroll(); }, 1, 1},
    };
    for (const auto& c : cases) {
        // Starting again from 0 on both axes shows that a single-axis reset leaves the other axis
        // alone, and that no case profits from the one before.
        view.SetNormalizedPosition({0, 0});
        c.reset(helper);
        EXPECT_NEAR(view.horizontalNormalizedPosition(), c.horizontal, 1e-3);
        EXPECT_NEAR(view.verticalNormalizedPosition(), c.vertical, 1e-3);
    }
}

TEST_F(ScrollFixture, AResetStopsAFlingSoTheTopStaysInView) {
    view.SetNormalizedPosition({1, 1});
    const Vector2 centre = *h.ScreenPoint(view.GetGameObject());
    h.Drag(centre, centre + Vector2{0, 400}, 3);  // a quick flick up leaves the content gliding
    // These two guards keep the test meaningful: without a glide and a real distance from the top,
    // the last check would pass even if the reset did nothing.
    ASSERT_NE(view.velocity().y, 0);
    ASSERT_LT(view.verticalNormalizedPosition(), 0.95f);
    helper.ResetScroll();
    // A second gives any leftover velocity time to carry the content away from the top again.
    h.Seconds(1);
    EXPECT_NEAR(view.verticalNormalizedPosition(), 1, 1e-3);
}

TEST(ScrollViewHelper, WithoutAScrollViewDoesNothing) {
    Harness h;
    auto& helper = h.world().CreateObject("helper").AddComponent<ScrollViewHelper>();
    helper.ResetScroll();
    helper.ResetVerticalScroll();
    helper.ResetHorizontalScroll();
    SUCCEED();
}

}  // namespace
