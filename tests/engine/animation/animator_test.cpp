/*
 * Drives an animator on a popup object through a simulated clock and checks what it writes to the
 * object and which clip events it raises. PopupController builds the state machine, and the
 * fixture attaches it to a popup with a Panel child and a CanvasGroup. The tests set triggers and
 * bools, advance time, then read the state name, the animated values and the strings that the clip
 * events pushed into the shared calls list.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

// A popup-like controller: "Open" fades in over 0.5 s and reports at its end; the trigger "Off"
// plays "Close", which reports at its end; "Hit" on any state plays a shake; the bool "Die"
// leads to "Dead" once the shake is over.
std::shared_ptr<AnimatorController> PopupController(std::vector<std::string>& calls) {
    auto open = std::make_shared<AnimationClip>();
    open->name = "Open";
    open->tracks.push_back({"", AnimatedProperty::CanvasGroupAlpha, {{0, 0}, {0.5f, 1}}});
    open->tracks.push_back({"Panel", AnimatedProperty::Scale, {{0, 0.5f}, {0.5f, 1}}, Easing::EaseInOut});
    open->events.push_back({0.5f, [&calls](GameObject& o) { calls.push_back("displayed:" + o.name); }});
    auto close = std::make_shared<AnimationClip>();
    close->name = "Close";
    close->tracks.push_back({"", AnimatedProperty::CanvasGroupAlpha, {{0, 1}, {0.25f, 0}}});
    close->events.push_back({0.25f, [&calls](GameObject&) { calls.push_back("hidden"); }});
    auto shake = std::make_shared<AnimationClip>();
    shake->name = "Shake";
    shake->tracks.push_back({"Panel", AnimatedProperty::RotationZ, {{0, 0}, {0.1f, 10}, {0.2f, 0}}});
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Off", AnimatorParameter::Type::Trigger}, {"Hit", AnimatorParameter::Type::Trigger},
                     {"Die", AnimatorParameter::Type::Bool}};
    c->states = {{"Open", open}, {"Idle", nullptr}, {"Close", close}, {"Shake", shake}, {"Dead", nullptr}};
    c->defaultState = "Open";
    // An empty source state means any state. When Die is set, both transitions out of Shake can be
    // taken at the clip's end; Dead is listed before Idle and is the one the tests expect, so keep
    // that order.
    c->transitions = {
        {"Open", "Idle", {}, true, 1},
        {"", "Close", {{AnimatorCondition::Kind::Trigger, "Off"}}},
        {"", "Shake", {{AnimatorCondition::Kind::Trigger, "Hit"}}},
        {"Shake", "Dead", {{AnimatorCondition::Kind::If, "Die"}}, true, 1},
        {"Shake", "Idle", {}, true, 1},
    };
    return c;
}

// Members initialise in declaration order, and the order matters: calls must exist before the
// controller's events capture it by reference, and Panel and the CanvasGroup before the animator
// that writes to them. The opening test reads alpha 0 before running a frame.
struct AnimFixture : testing::Test {
    Harness h;
    std::vector<std::string> calls;
    GameObject& popup = h.world().CreateObject("Popup");
    RectTransform& panel = popup.AddChild("Panel").AddComponent<RectTransform>();
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    Animator& animator = popup.AddComponentWith<Animator>([this](Animator& a) { a.controller = PopupController(calls); });
};

TEST_F(AnimFixture, OpeningAnimatesPropertiesAndCallsItsEventAtTheEnd) {
    EXPECT_EQ(animator.CurrentStateName(), "Open");
    EXPECT_EQ(group.alpha, 0);
    // Halfway through the 0.5 s clip: alpha is 0.5, and the scale, eased symmetrically from 0.5 to
    // 1, is 0.75. The tolerance absorbs whole-frame steps.
    h.Seconds(0.25f);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    EXPECT_NEAR(panel.localScale.x, 0.75f, 0.05f);
    EXPECT_TRUE(calls.empty());
    h.Seconds(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"displayed:Popup"}));
    EXPECT_EQ(group.alpha, 1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimFixture, TriggerPlaysClosingWhichEndsWithItsEventOnce) {
    h.Seconds(1);
    calls.clear();
    animator.SetTrigger("Off");
    h.Seconds(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(animator.CurrentStateName(), "Close");
    EXPECT_EQ(group.alpha, 0);
}

TEST_F(AnimFixture, BoolDecidesWhereTheShakeLeads) {
    h.Seconds(1);
    animator.SetTrigger("Hit");
    h.Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetBool("Die", true);
    animator.SetTrigger("Hit");
    // One frame is far less than the 0.2 s shake, so the state is still Shake although Die is
    // already true.
    h.Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Shake");
    h.Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Dead");
}

TEST_F(AnimFixture, ShowingTheObjectAgainRestartsFromTheDefaultState) {
    h.Seconds(1);
    animator.SetTrigger("Off");
    h.Seconds(1);
    popup.SetActive(false);
    popup.SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Open");
    EXPECT_FALSE(animator.GetBool("Die"));
    h.Seconds(0.6f);
    EXPECT_EQ(calls.back(), "displayed:Popup");
}

TEST_F(AnimFixture, EventThatHidesItsObjectStopsTheAnimatorSafely) {
    // Copying the controller still shares its clips, so the clip is copied as well before its
    // events are replaced. Index 2 is Close in PopupController's state list.
    auto c = std::make_shared<AnimatorController>(*animator.controller);
    auto clip = std::make_shared<AnimationClip>(*c->states[2].clip);
    clip->events = {{0.25f, [](GameObject& o) { o.SetActive(false); }}};
    c->states[2].clip = clip;
    animator.controller = c;
    popup.SetActive(false);
    popup.SetActive(true);
    animator.SetTrigger("Off");
    h.Seconds(1);
    EXPECT_FALSE(popup.ActiveSelf());
}

}  // namespace
