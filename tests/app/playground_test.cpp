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
