#include <gtest/gtest.h>

#include "app/playground_scene.h"
#include "engine/animation/skeleton.h"
#include "engine/app/harness.h"
#include "engine/ui/rect_transform.h"
#include "ui/lizard_animation_controller.h"

namespace {
using namespace Engine;

// The playground played by hand: a tap leaves a ripple that goes away, the lizard walks when its
// terrarium is touched and breathes again afterwards, a swiped card goes to the bottom of the pile.
TEST(Playground, EveryCornerAnswersTheFingers) {
    Harness h;
    Rovanter::RegisterPlaygroundScene(h.world());
    ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kPlaygroundSceneName));
    h.Frames(2);
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty()) << "the creature and its sound load from data/";

    GameObject* terrarium = h.Find("Canvas/Terrarium");
    ASSERT_NE(terrarium, nullptr);
    auto* lizard = h.Find("Canvas/Terrarium/Lizard")->GetComponent<Rovanter::LizardAnimationController>();
    auto* skeleton = h.Find("Canvas/Terrarium/Lizard")->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(lizard && skeleton);
    EXPECT_EQ(skeleton->AnimationState().Current()->name, "idle");
    h.Tap(*h.ScreenPoint(*terrarium) + Vector2{0, -250});
    EXPECT_TRUE(lizard->IsPlaying());
    EXPECT_EQ(skeleton->AnimationState().Current()->name, "walk");
    h.Seconds(0.3f);
    EXPECT_GE(lizard->AudioPlays(), 1) << "the first footstep";
    EXPECT_NE(h.Find("Canvas/Ripples")->ChildCount(), 1) << "a ripple besides the template";
    h.Seconds(1.5f);
    EXPECT_FALSE(lizard->IsPlaying());
    EXPECT_EQ(skeleton->AnimationState().Current()->name, "idle") << "back to breathing after the walk";
    EXPECT_EQ(h.Find("Canvas/Ripples")->ChildCount(), 1) << "ripples remove themselves";

    GameObject* cards = h.Find("Canvas/Cards");
    ASSERT_NE(cards, nullptr);
    GameObject& top = cards->Child(cards->ChildCount() - 1);
    const Vector2 at = *h.ScreenPoint(top);
    h.Drag(at, at + Vector2{-400, 20}, 6);
    h.Seconds(0.5f);
    EXPECT_EQ(top.SiblingIndex(), 0) << "swiped to the bottom of the pile";
}

}  // namespace

namespace {

// The balls of the tray stay inside it whatever they do, and a finger on one kicks it upwards.
TEST(Playground, BallsBounceInTheirTrayAndJumpWhenTouched) {
    Engine::Harness h;
    Rovanter::RegisterPlaygroundScene(h.world());
    ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kPlaygroundSceneName));
    h.Seconds(3);
    Engine::GameObject* tray = h.Find("Canvas/Bodies/Tray");
    Engine::GameObject* ball = h.Find("Canvas/Bodies/Ball2");
    ASSERT_TRUE(tray && ball);
    // A ball spins, so its rectangle's bounds grow: its centre stays a radius inside the tray.
    const auto inside = [&] {
        const Engine::Rect t = tray->GetComponent<Engine::RectTransform>()->WorldRect();
        const float radius = 42 * t.width / 1380 - 1;
        for (int i = 0; i < 5; ++i) {
            const Engine::Rect b = h.Find("Canvas/Bodies/Ball" + std::to_string(i))->GetComponent<Engine::RectTransform>()->WorldRect();
            const float x = (b.xMin() + b.xMax()) / 2, y = (b.yMin() + b.yMax()) / 2;
            if (x < t.xMin() + radius || x > t.xMax() - radius || y < t.yMin() + radius || y > t.yMax() - radius) {
                ADD_FAILURE() << "ball " << i << " at " << x << "," << y;
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(inside()) << "after three seconds of bouncing";
    const float restingY = ball->GetComponent<Engine::RectTransform>()->WorldRect().yMin();
    h.Tap(*h.ScreenPoint(*ball));
    h.Seconds(0.15f);
    EXPECT_NE(ball->GetComponent<Engine::RectTransform>()->WorldRect().yMin(), restingY) << "the touched ball jumped";
    EXPECT_GE(h.log().Count(Engine::LogLevel::Info, "click"), 1);
    h.Seconds(3);
    EXPECT_TRUE(inside()) << "after the kick";
}

}  // namespace
