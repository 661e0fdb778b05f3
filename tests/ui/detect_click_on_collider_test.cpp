// A finger coming down on a collider's exact shape is a click; its bounding box is not enough,
// and the mouse wheel's stand-in fingers are no click at all.
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/physics/physics.h"
#include "engine/ui/factory.h"
#include "engine/ui/rect_transform.h"
#include "ui/detect_click_on_collider.h"

namespace {
using namespace Engine;

// Members are built in the order they stand, and scene, canvas and rect each come out of the one
// before, so h must stay first. The listener captures this, so a Wheel must stay where it was
// built.
struct Wheel {
    Harness h{1536, 2048};
    Scene& scene = h.world().CreateScene("wheel");
    GameObject& canvas = UI::CreateCanvas(scene, "Canvas").GetGameObject();
    RectTransform& rect = UI::CreateRect(canvas, "Wheel", {0.5f, 0.5f}, {200, -300}, {400, 400});
    Rovanter::DetectClickOnCollider* detector = nullptr;
    int clicks = 0;

    Wheel() {
        rect.GetGameObject().AddComponent<Collider2D>().shape = ColliderShape::Circle;
        detector = &rect.GetGameObject().AddComponent<Rovanter::DetectClickOnCollider>();
        detector->OnColliderClicked.AddListener([this] { ++clicks; });
        h.Frames(2);
    }
};

TEST(DetectClickOnCollider, AFingerDownOnTheShapeIsOneClick) {
    struct Case {
        const char* name;
        Vector2 offsetFromCentre;
        int clicks;
    };
    // The circle in a 400 by 400 rect has a radius of 200. So 185 along the x axis is inside it,
    // while (180, 180) lies about 255 from the centre yet still within the box's 200 on each axis.
    const Case cases[] = {
        {"the centre", {0, 0}, 1},
        {"just inside the rim", {185, 0}, 1},
        {"a corner of the box, outside the circle", {180, 180}, 0},
        {"beside the wheel", {260, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per case starts both the click count and the log from zero.
        Wheel w;
        const Rect r = w.rect.WorldRect();
        const Vector2 centre{(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2};
        w.h.Tap(centre + c.offsetFromCentre);
        w.h.Frames(2);
        EXPECT_EQ(w.clicks, c.clicks);
        EXPECT_EQ(w.h.log().Count(LogLevel::Info, "click"), c.clicks);
    }
}

TEST(DetectClickOnCollider, AHeldFingerClicksOnceAndTheWheelNever) {
    Wheel w;
    const Rect r = w.rect.WorldRect();
    const Vector2 centre{(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2};
    w.h.Press(centre);
    // A detector that fired on every held frame would count about ten here.
    w.h.Frames(10);
    w.h.Release();
    w.h.Frames(1);
    EXPECT_EQ(w.clicks, 1) << "only the frame the finger came down";
    w.h.world().input.Wheel(3, centre);
    // The count runs on from the press above, so it must still be 1.
    w.h.Frames(20);
    EXPECT_EQ(w.clicks, 1) << "the wheel's stand-in fingers pinch, they do not click";
}

}  // namespace
