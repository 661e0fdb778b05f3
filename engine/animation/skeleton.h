// Skeletal animation: a tree of bones posed by keyframed translation, rotation and scale, with
// sprites (drawn shapes) attached to bones and named events placed on an animation's timeline.
// A skeleton is described in JSON (LoadSkeletonData); a SkeletonAnimation component builds one
// image per attachment under its object, in the listed drawing order, and poses them every frame
// from its SkeletonAnimationState (one track: play, loop, time scale, event and completion
// notifications).
//
// The JSON description:
//   { "bones": [ {"name": "root"}, {"name": "tail", "parent": "root", "x": -120, "y": 0,
//                 "rotation": 0, "scaleX": 1, "scaleY": 1}, ... ],          parents come first
//     "attachments": [ {"name": "tail", "bone": "tail", "shape": "ellipse" | "box",
//                       "width": 90, "height": 30, "x": -40, "y": 0, "rotation": 0,
//                       "color": "#4f9d4f", "radius": 8}, ... ],             back to front
//     "events": [ {"name": "step", "int": 0, "float": 0, "string": ""}, ... ],
//     "animations": { "walk": { "duration": 1.2,                             (optional)
//         "bones": { "tail": { "rotate": [ {"time": 0, "value": -10, "curve": "stepped"} ],
//                              "translate": [ {"time": 0, "x": 0, "y": 0} ],
//                              "scale": [ {"time": 0, "x": 1, "y": 1} ] } },
//         "events": [ {"time": 0.3, "name": "step"} ] } } }
// Units are the parent rectangle's layout units, degrees counter-clockwise, y up. Keys are
// interpolated linearly (a "stepped" key holds its value until the next one); rotation,
// translation and scale animate on top of the bone's setup pose (scale multiplies).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
};

struct SkeletonAttachmentData {
    enum class Shape { Ellipse, Box };
    std::string name;
    int bone = 0;
    Shape shape = Shape::Ellipse;
    Vector2 size{10, 10};
    Vector2 position;
    float rotation = 0;
    Color color = Color::White();
    int radius = 8;  // corners of a box
};

struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonKey {
    float time = 0;
    Vector2 value;  // rotation keys use x
    bool stepped = false;
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonKey> rotate, translate, scale;
};

struct SkeletonEventKey {
    float time = 0;
    int event = 0;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonEventKey> events;  // by time
};

struct BonePose {
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
};

struct SkeletonData {
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonAttachmentData> attachments;
    std::vector<SkeletonEventData> events;
    std::vector<SkeletonAnimationData> animations;

    const SkeletonEventData* FindEvent(std::string_view name) const;
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    int FindBone(std::string_view name) const;
    // Every bone's local pose at `time` of `animation` (none: the setup pose).
    std::vector<BonePose> Pose(const SkeletonAnimationData* animation, float time) const;
    // Bone -> skeleton space, parents before children.
    std::vector<Affine2> WorldTransforms(const std::vector<BonePose>& pose) const;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

struct SkeletonLoadResult {
    SkeletonDataPtr data;
    std::string error;  // what is wrong and where, when data is none
};
SkeletonLoadResult ParseSkeletonData(std::string_view json);
SkeletonLoadResult LoadSkeletonData(const std::filesystem::path& file);

// Value of a keyed channel at `time` (keys sorted by time; before the first: the first).
Vector2 EvaluateKeys(const std::vector<SkeletonKey>& keys, float time, Vector2 none);

// One animation track. Events whose time is passed are raised once per pass (once per loop);
// Complete is raised when a non-looping animation reaches its end and at the end of every loop.
class SkeletonAnimationState {
public:
    float timeScale = 1;
    EventList<const SkeletonEventData&> Event;
    EventList<const SkeletonAnimationData&> Complete;

    void SetData(SkeletonDataPtr data) { data_ = std::move(data); }
    // False (and a warning) when the skeleton has no such animation.
    bool SetAnimation(int trackIndex, std::string_view name, bool loop);
    void ClearTrack();
    void Update(float deltaSeconds);

    const SkeletonAnimationData* Current() const { return current_; }
    float TrackTime() const { return time_; }
    bool Loop() const { return loop_; }
    bool IsComplete() const { return complete_; }

private:
    void FireEvents(float from, float to, bool includeFrom);

    SkeletonDataPtr data_;
    const SkeletonAnimationData* current_ = nullptr;
    float time_ = 0;
    bool loop_ = false;
    bool complete_ = false;
    bool started_ = false;  // events at time 0 fire on the first update
};

class SkeletonAnimation : public Cloneable<SkeletonAnimation> {
public:
    SkeletonDataPtr skeletonData;
    std::string AnimationName;  // played looping when created, when set
    bool loop = true;

    SkeletonAnimationState& AnimationState() { return state_; }
    const SkeletonAnimationState& AnimationState() const { return state_; }
    // Poses the attachments from the state's current time (also done every frame).
    void ApplyPose();
    // The image object of an attachment, or none.
    GameObject* Attachment(std::string_view name) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Build();
    SkeletonAnimationState state_;
    std::vector<Ref<RectTransform>> parts_;
};

}  // namespace Engine
