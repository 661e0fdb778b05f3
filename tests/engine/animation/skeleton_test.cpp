/*
 * Checks skeletal animation from key interpolation up to the images on a canvas. One small JSON
 * arm, kArm, is parsed by most of the tests: its data gives local poses, the poses combine into
 * world transforms through the parent bones, and a playback state advances time and raises event
 * and completion callbacks. The component test then runs the same arm in a scene and compares the
 * attachment's transform with sums worked out by hand. Malformed descriptions must yield no data
 * and a readable error.
 */
#include "engine/animation/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

// The third key is a step, so from time 2 until 3 its value stays at (30, 20). Elsewhere the value
// is linear: at 1.25, x is 10 + 0.25 * 20 = 15. Times before the first key or after the last take
// that key's value.
TEST(SkeletonKeys, InterpolateLinearlyOrHoldAStep) {
    const std::vector<SkeletonKey> keys = {{0, {0, 0}}, {1, {10, 20}}, {2, {30, 20}, true}, {3, {0, 0}}};
    const std::vector<std::pair<float, Vector2>> cases = {
        {-1, {0, 0}},  {0, {0, 0}},   {0.5f, {5, 10}}, {1, {10, 20}},  {1.25f, {15, 20}},
        {2, {30, 20}}, {2.9f, {30, 20}}, {3, {0, 0}},   {9, {0, 0}},
    };
    for (const auto& [time, expected] : cases) {
        const Vector2 v = EvaluateKeys(keys, time, {});
        EXPECT_NEAR(v.x, expected.x, 1e-4f) << "t=" << time;
        EXPECT_NEAR(v.y, expected.y, 1e-4f) << "t=" << time;
    }
    EXPECT_EQ(EvaluateKeys({}, 1, {1, 1}), (Vector2{1, 1})) << "an unkeyed channel keeps the setup pose";
}

// The numbers are chosen to be added up by hand: the upper bone sits 10 from the root, the lower
// 100 along the upper, and the hand 50 along the lower, which doubles x. The swing's events are
// listed with 0.5 before 0, and both must still fire. It has no duration of its own, while "still"
// has no keys and states one. Changing a value here shifts the expectations in several tests
// below.
constexpr const char* kArm = R"({
  "bones": [ {"name": "root"},
             {"name": "upper", "parent": "root", "x": 10},
             {"name": "lower", "parent": "upper", "x": 100, "scaleX": 2} ],
  "attachments": [ {"name": "hand", "bone": "lower", "shape": "box", "width": 20, "height": 10, "x": 50} ],
  "events": [ {"name": "tick", "int": 3, "string": "s"} ],
  "animations": {
    "swing": { "bones": { "upper": { "rotate": [ {"time": 0, "value": 0}, {"time": 1, "value": 90} ],
                                     "translate": [ {"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 50} ] },
                          "lower": { "scale": [ {"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 0.5, "y": 3} ] } },
               "events": [ {"time": 0.5, "name": "tick"}, {"time": 0, "name": "tick"} ] },
    "still": { "duration": 2 }
  }
})";

TEST(SkeletonData, PosesChildrenThroughTheirParents) {
    auto loaded = ParseSkeletonData(kArm);
    ASSERT_TRUE(loaded.data) << loaded.error;
    const SkeletonData& data = *loaded.data;
    const SkeletonAnimationData* swing = data.FindAnimation("swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_FLOAT_EQ(swing->duration, 1) << "the last key ends it";
    EXPECT_FLOAT_EQ(data.FindAnimation("still")->duration, 2);
    EXPECT_EQ(data.FindEvent("tick")->intValue, 3);

    // Poses are indexed in the order the bones are listed: 0 root, 1 upper, 2 lower. At time 1 the
    // upper bone is at (10, 0) + (0, 50), and the lower bone's scale is (2 * 0.5, 1 * 3) = (1, 3).
    const auto pose = data.Pose(swing, 1);
    EXPECT_FLOAT_EQ(pose[1].rotation, 90);
    EXPECT_EQ(pose[1].position, (Vector2{10, 50})) << "translation adds to the setup position";
    EXPECT_EQ(pose[2].scale, (Vector2{1, 3})) << "scale multiplies the setup scale";
    // World transforms need the whole pose, since a bone's place depends on its parents. The lower
    // bone's origin lies 100 along the upper one, which now points up from (10, 50), giving (10,
    // 150).
    const auto world = data.WorldTransforms(pose);
    const Vector2 elbow = world[2].Apply({0, 0});
    EXPECT_NEAR(elbow.x, 10, 1e-3f) << "the upper bone turned a quarter: the elbow is above the shoulder";
    EXPECT_NEAR(elbow.y, 150, 1e-3f);
}

TEST(SkeletonState, EventsFireOncePerLoopAndEveryLoopCompletes) {
    auto data = ParseSkeletonData(kArm).data;
    SkeletonAnimationState state;
    state.SetData(data);
    std::vector<float> eventTimes;
    int completes = 0;
    state.Event.AddListener([&](const SkeletonEventData& e) {
        EXPECT_EQ(e.name, "tick");
        eventTimes.push_back(state.TrackTime());
    });
    state.Complete.AddListener([&](const SkeletonAnimationData& a) {
        EXPECT_EQ(a.name, "swing");
        ++completes;
    });
    ASSERT_TRUE(state.SetAnimation(0, "swing", true));
    // 23 steps of 0.125 s make 2.875 s of a 1 s animation: two ends passed, and the third pass is
    // beyond its key at 0.5. The step is exact in binary, so loop borders are hit without rounding
    // drift.
    for (int i = 0; i < 23; ++i) state.Update(0.125f);  // into the third loop, past its 0.5
    EXPECT_EQ(eventTimes.size(), 6u) << "the keys at 0 and 0.5, once in each of three loops";
    EXPECT_EQ(completes, 2);

    // One long frame crossing several loops still gives every pass its events.
    eventTimes.clear();
    completes = 0;
    // Setting the animation again restarts its time at 0, so 2.7 s covers the passes starting at
    // 0, 1 and 2. That gives three times two events, two completions and 0.7 s left on the track.
    state.SetAnimation(0, "swing", true);
    state.Update(2.7f);
    EXPECT_EQ(eventTimes.size(), 6u);
    EXPECT_EQ(completes, 2);
    EXPECT_NEAR(state.TrackTime(), 0.7f, 1e-4f);
}

TEST(SkeletonState, ANonLoopingAnimationCompletesOnceAndHoldsItsLastPose) {
    auto data = ParseSkeletonData(kArm).data;
    SkeletonAnimationState state;
    state.SetData(data);
    int completes = 0, events = 0;
    state.Complete.AddListener([&](const SkeletonAnimationData&) { ++completes; });
    state.Event.AddListener([&](const SkeletonEventData&) { ++events; });
    state.SetAnimation(0, "swing", false);
    // Four seconds for a one-second animation: the time stops at 1, and the further updates must
    // raise neither another completion nor the events again.
    for (int i = 0; i < 40; ++i) state.Update(0.1f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(state.IsComplete());
    EXPECT_FLOAT_EQ(state.TrackTime(), 1);

    // Restarting lets the key at 0 fire again, taking the count from 2 to 3. With time scale 0 the
    // following 5 s add nothing, so the key at 0.5 is not reached.
    state.SetAnimation(0, "swing", false);
    state.timeScale = 0;
    state.Update(0.1f);  // the first update still raises the events at 0
    state.Update(5);
    EXPECT_EQ(events, 3);
    EXPECT_FLOAT_EQ(state.TrackTime(), 0) << "time scale 0 holds the animation";
    state.timeScale = 2;
    // At time scale 2, 0.3 s of real time moves the track by 0.6 s.
    state.Update(0.3f);
    EXPECT_NEAR(state.TrackTime(), 0.6f, 1e-5f);
    // An unknown animation name is reported through the return value.
    EXPECT_FALSE(state.SetAnimation(0, "fly", false));
}

// Each case pairs a description with a fragment of the expected error. The match is a substring
// search, so the parser may add context around the fragment, but rewording the fragment itself
// breaks the case. Apart from the opening ones, the descriptions are well formed apart from the
// one mistake under test.
TEST(SkeletonData, BadDescriptionsAreRefusedWithAClearMessage) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"bones": [ {"name": "a"} ] )", "not valid JSON"},
        {R"([1, 2])", "the skeleton must be an object"},
        {R"({"attachments": []})", "\"bones\" is missing"},
        {R"({"bones": []})", "no bones"},
        {R"({"bones": [ {"name": "a", "parent": "b"}, {"name": "b"} ]})", "bone \"a\" names a parent \"b\" that is not listed before it"},
        {R"({"bones": [ {"name": "a"}, {"name": "a"} ]})", "bone \"a\" is listed twice"},
        {R"({"bones": [ {"name": "a", "x": "left"} ]})", "bone \"a\": \"x\" must be a number"},
        {R"({"bones": [ {"name": "a"} ], "attachments": [ {"name": "p", "bone": "z"} ]})", "attachment \"p\" is on an unknown bone \"z\""},
        {R"({"bones": [ {"name": "a"} ], "attachments": [ {"name": "p", "bone": "a", "shape": "star"} ]})", "unknown shape \"star\""},
        {R"({"bones": [ {"name": "a"} ], "attachments": [ {"name": "p", "bone": "a", "color": "#zz"} ]})", "unreadable colour"},
        {R"({"bones": [ {"name": "a"} ], "attachments": [ {"name": "p", "bone": "a", "width": 0} ]})", "must be positive"},
        {R"({"bones": [ {"name": "a"} ], "animations": { "w": { "bones": { "q": {} } } }})", "bone \"q\" is not a bone"},
        {R"({"bones": [ {"name": "a"} ], "animations": { "w": { "bones": { "a": { "rotate": [ {"time": 1}, {"time": 0.5} ] } } } }})", "keys must be in time order"},
        {R"({"bones": [ {"name": "a"} ], "animations": { "w": { "bones": { "a": { "rotate": [ {"time": -1} ] } } } }})", "time must not be negative"},
        {R"({"bones": [ {"name": "a"} ], "animations": { "w": { "events": [ {"time": 0, "name": "boom"} ] } }})", "names an unknown event \"boom\""},
        {R"({"bones": [ {"name": "a"} ], "animations": { "w": { "duration": 0.5, "bones": { "a": { "rotate": [ {"time": 1} ] } } } }})", "duration is shorter"},
    };
    for (const auto& [json, message] : cases) {
        const auto result = ParseSkeletonData(json);
        EXPECT_FALSE(result.data) << json;
        EXPECT_NE(result.error.find(message), std::string::npos) << "got: " << result.error << "\nexpected: " << message;
    }
    const auto missing = LoadSkeletonData("/nonexistent/lizard.json");
    EXPECT_FALSE(missing.data);
    EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

TEST(SkeletonAnimation, DrawsOneImagePerAttachmentPosedFromItsBone) {
    // Screen and canvas are both 1000 x 1000, so positions are read without any canvas scaling.
    Harness h{1000, 1000};
    Scene& scene = h.world().CreateScene("s");
    GameObject& root = UI::CreateCanvas(scene, "Canvas", {1000, 1000}).GetGameObject();
    RectTransform& holder = UI::CreateRect(root, "Arm", {0.5f, 0.5f}, {0, 0}, {10, 10});
    // The data, animation name and loop flag are set in the setup callback, and the hand is looked
    // up straight afterwards, before any frame has run. Its setup-pose x is 10 + 100 + 50 * 2 =
    // 210.
    auto& skeleton = holder.GetGameObject().AddComponentWith<SkeletonAnimation>([](SkeletonAnimation& s) {
        s.skeletonData = ParseSkeletonData(kArm).data;
        s.AnimationName = "swing";
        s.loop = false;
    });
    GameObject* hand = skeleton.Attachment("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->GetComponent<Image>(), nullptr);
    auto* rt = hand->GetComponent<RectTransform>();
    // Setup pose: shoulder 10, elbow 110, the hand 50 further at the lower bone's double scale.
    EXPECT_NEAR(rt->localPosition().x, 210, 1e-3f);
    EXPECT_NEAR(rt->localScale.x, 2, 1e-4f);
    // Longer than the 1 s swing, so a non-looping animation has finished and the hand rests in the
    // final pose.
    h.Seconds(1.2f);
    EXPECT_TRUE(skeleton.AnimationState().IsComplete());
    EXPECT_NEAR(rt->localPosition().x, 10, 1e-2f);
    EXPECT_NEAR(rt->localPosition().y, 50 + 100 + 50, 1e-2f) << "the arm points up, the hand at the lower bone's x scale of 1";
    EXPECT_NEAR(rt->localRotationZ, 90, 1e-3f);
}

// Reads the real data file from the source tree, so renaming its "walk" animation or "step" event
// fails here.
TEST(SkeletonData, TheShippedCreatureLoads) {
    const auto loaded = LoadSkeletonData(std::string(ROVANTER_SOURCE_DIR_FOR_TESTS) + "/data/playground/lizard.json");
    ASSERT_TRUE(loaded.data) << loaded.error;
    EXPECT_NE(loaded.data->FindAnimation("walk"), nullptr);
    EXPECT_NE(loaded.data->FindEvent("step"), nullptr);
}

}  // namespace
