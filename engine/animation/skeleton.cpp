/*
 * Loads bone skeletons from JSON, plays their animations and moves UI images along with the bones.
 * Parsing checks names, key order and parent order up front, so playback indexes bones and events
 * without checking again. In an update the animation state moves its clock and raises events, Pose
 * combines the keys with the rest pose, WorldTransforms chains the parents, and ApplyPose writes
 * the result to one image per attachment. Images and attachments are matched by index, so Build
 * has to run before posing.
 */
#include "engine/animation/skeleton.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Engine {

// --- data

const SkeletonEventData* SkeletonData::FindEvent(std::string_view name) const {
    // The result points into events; Parse subtracts the start of the vector from it to get an
    // index.
    for (const auto& e : events)
        if (e.name == name) return &e;
    return nullptr;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// While parsing, this sees only the bones added so far, which is how Parse enforces that parents
// come first.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Times outside the keys take the nearest end value. An empty channel returns none, which callers
// set to the value that changes nothing: 0 for sums, 1 for scale.
Vector2 EvaluateKeys(const std::vector<SkeletonKey>& keys, float time, Vector2 none) {
    if (keys.empty()) return none;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time; the two checks above guarantee a neighbour on
    // both sides. With keys at 0, 1, 1 and 2, time 1 starts from the second key at 1, so equal
    // times make an instant jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const SkeletonKey& k) { return t < k.time; });
    const SkeletonKey& b = *next;
    const SkeletonKey& a = *(next - 1);
    // The flag belongs to the key that opens the segment, so its value holds until the next key.
    if (a.stepped || b.time <= a.time) return a.value;
    const float t = (time - a.time) / (b.time - a.time);
    return Vector2::Lerp(a.value, b.value, t);
}

// Keys are relative to the rest pose: a rest rotation of 30 with a key of 15 gives 45, and a rest
// scale of 2 with a key of 0.5 gives 1. A null animation yields the rest pose itself.
std::vector<BonePose> SkeletonData::Pose(const SkeletonAnimationData* animation, float time) const {
    std::vector<BonePose> pose;
    pose.reserve(bones.size());
    for (const auto& b : bones) pose.push_back({b.position, b.rotation, b.scale});
    if (animation == nullptr) return pose;
    for (const auto& timeline : animation->bones) {
        BonePose& p = pose[static_cast<size_t>(timeline.bone)];
        // Angles are blended as plain numbers, so going from 350 to 10 passes through 180, not
        // through 0.
        p.rotation += EvaluateKeys(timeline.rotate, time, {0, 0}).x;
        p.position += EvaluateKeys(timeline.translate, time, {0, 0});
        p.scale = Vector2::Scale(p.scale, EvaluateKeys(timeline.scale, time, {1, 1}));
    }
    return pose;
}

// One forward pass is enough because Parse puts each parent before its children, so a parent's
// matrix is final when a child reads it. The pose needs one entry per bone, in the same order.
std::vector<Affine2> SkeletonData::WorldTransforms(const std::vector<BonePose>& pose) const {
    std::vector<Affine2> world(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Affine2 local = Affine2::TRS(pose[i].position, pose[i].rotation, pose[i].scale);
        world[i] = bones[i].parent >= 0 ? world[static_cast<size_t>(bones[i].parent)] * local : local;
    }
    return world;
}

// --- JSON

namespace {
using simdjson::dom::element;
using simdjson::dom::object;

// Thrown only by Fail and caught in ParseSkeletonData, which turns it into an error string.
struct ParseError {
    std::string message;
};

[[noreturn]] void Fail(std::string message) { throw ParseError{std::move(message)}; }

// The fallback covers an absent key only. A key with a value of the wrong type, null included,
// fails the whole load.
float Number(object o, std::string_view key, float fallback, const std::string& where) {
    element e;
    if (o[key].get(e) != simdjson::SUCCESS) return fallback;
    double d = 0;
    if (e.get_double().get(d) == simdjson::SUCCESS) return static_cast<float>(d);
    std::int64_t i = 0;
    if (e.get_int64().get(i) == simdjson::SUCCESS) return static_cast<float>(i);
    Fail(where + ": \"" + std::string(key) + "\" must be a number");
}

// An optional field that is absent reads the same as an empty one. The text is copied because the
// view points into the parser's memory, which is gone once loading ends.
std::string String(object o, std::string_view key, const std::string& where, bool required) {
    element e;
    if (o[key].get(e) != simdjson::SUCCESS) {
        if (required) Fail(where + ": \"" + std::string(key) + "\" is missing");
        return {};
    }
    std::string_view s;
    if (e.get_string().get(s) != simdjson::SUCCESS) Fail(where + ": \"" + std::string(key) + "\" must be a string");
    return std::string(s);
}

object Object(element e, const std::string& where) {
    object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) Fail(where + " must be an object");
    return o;
}

// The elements of an array field (none when the field is absent and not required).
std::vector<element> Array(object o, std::string_view key, const std::string& where, bool required) {
    std::vector<element> items;
    element e;
    if (o[key].get(e) != simdjson::SUCCESS) {
        if (required) Fail(where + ": \"" + std::string(key) + "\" is missing");
        return items;
    }
    simdjson::dom::array a;
    // An optional field may be absent, but one that is present must still be an array.
    if (e.get_array().get(a) != simdjson::SUCCESS) Fail(where + ": \"" + std::string(key) + "\" must be an array");
    for (element item : a) items.push_back(item);
    return items;
}

// A missing channel gives an empty list, which Pose treats as no change.
std::vector<SkeletonKey> Keys(object timeline, std::string_view channel, const std::string& where, bool rotation) {
    std::vector<SkeletonKey> keys;
    const std::vector<element> list = Array(timeline, channel, where, false);
    // A coordinate left out of a scale key means unchanged: only x = 2 gives (2, 1). In a
    // translate key it means 0.
    const float fallback = channel == "scale" ? 1.0f : 0.0f;
    for (element k : list) {
        const std::string at = where + " " + std::string(channel) + " key " + std::to_string(keys.size());
        object ko = Object(k, at);
        SkeletonKey key;
        key.time = Number(ko, "time", 0, at);
        // The finite test is for numbers such as 1e300, which are valid JSON but do not fit a
        // float.
        if (key.time < 0 || !std::isfinite(key.time)) Fail(at + ": time must not be negative");
        // EvaluateKeys searches by halves and needs sorted keys. Equal times are accepted and make
        // a jump.
        if (!keys.empty() && key.time < keys.back().time) Fail(at + ": keys must be in time order");
        // A rotation uses only x of the pair, and Pose reads only x back.
        key.value = rotation ? Vector2{Number(ko, "value", 0, at), 0}
                             : Vector2{Number(ko, "x", fallback, at), Number(ko, "y", fallback, at)};
        const std::string curve = String(ko, "curve", at, false);
        if (!curve.empty() && curve != "linear" && curve != "stepped") Fail(at + ": unknown curve \"" + curve + "\"");
        key.stepped = curve == "stepped";
        keys.push_back(key);
    }
    return keys;
}

// Bones are read first, then attachments and events, then animations, because the later sections
// look up earlier ones by name. The order of the sections in the JSON text does not matter.
SkeletonData Parse(element root) {
    SkeletonData data;
    object top = Object(root, "the skeleton");

    for (element b : Array(top, "bones", "the skeleton", true)) {
        const std::string at = "bone " + std::to_string(data.bones.size());
        object bo = Object(b, at);
        SkeletonBoneData bone;
        bone.name = String(bo, "name", at, true);
        const std::string where = "bone \"" + bone.name + "\"";
        // Attachments, parents and timelines refer to bones by name, so a duplicate would be
        // ambiguous.
        if (data.FindBone(bone.name) >= 0) Fail(where + " is listed twice");
        if (const std::string parent = String(bo, "parent", where, false); !parent.empty()) {
            // Searching only the bones already added also rules out cycles and a bone that is its
            // own parent.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) Fail(where + " names a parent \"" + parent + "\" that is not listed before it");
        }
        bone.position = {Number(bo, "x", 0, where), Number(bo, "y", 0, where)};
        bone.rotation = Number(bo, "rotation", 0, where);
        bone.scale = {Number(bo, "scaleX", 1, where), Number(bo, "scaleY", 1, where)};
        data.bones.push_back(std::move(bone));
    }
    if (data.bones.empty()) Fail("the skeleton has no bones");

    for (element a : Array(top, "attachments", "the skeleton", false)) {
        const std::string at = "attachment " + std::to_string(data.attachments.size());
        object ao = Object(a, at);
        SkeletonAttachmentData part;
        part.name = String(ao, "name", at, true);
        const std::string where = "attachment \"" + part.name + "\"";
        const std::string bone = String(ao, "bone", where, true);
        part.bone = data.FindBone(bone);
        if (part.bone < 0) Fail(where + " is on an unknown bone \"" + bone + "\"");
        const std::string shape = String(ao, "shape", where, false);
        if (shape.empty() || shape == "ellipse") part.shape = SkeletonAttachmentData::Shape::Ellipse;
        else if (shape == "box") part.shape = SkeletonAttachmentData::Shape::Box;
        else Fail(where + " has an unknown shape \"" + shape + "\"");
        part.size = {Number(ao, "width", 10, where), Number(ao, "height", 10, where)};
        // The negated comparison also rejects NaN, which a test for <= 0 would let through.
        if (!(part.size.x > 0) || !(part.size.y > 0)) Fail(where + ": width and height must be positive");
        part.position = {Number(ao, "x", 0, where), Number(ao, "y", 0, where)};
        part.rotation = Number(ao, "rotation", 0, where);
        // The fraction is cut off, so 8.9 becomes 8. Build uses the radius for boxes only.
        part.radius = static_cast<int>(Number(ao, "radius", 8, where));
        if (const std::string color = String(ao, "color", where, false); !color.empty()) {
            auto c = ParseColor(color);
            if (!c) Fail(where + " has an unreadable colour \"" + color + "\"");
            part.color = *c;
        }
        data.attachments.push_back(std::move(part));
    }

    for (element e : Array(top, "events", "the skeleton", false)) {
        const std::string at = "event " + std::to_string(data.events.size());
        object eo = Object(e, at);
        SkeletonEventData event;
        event.name = String(eo, "name", at, true);
        if (data.FindEvent(event.name)) Fail("event \"" + event.name + "\" is listed twice");
        event.intValue = static_cast<int>(Number(eo, "int", 0, at));
        event.floatValue = Number(eo, "float", 0, at);
        event.stringValue = String(eo, "string", at, false);
        data.events.push_back(std::move(event));
    }

    element animations;
    if (top["animations"].get(animations) == simdjson::SUCCESS) {
        for (auto [name, value] : Object(animations, "\"animations\"")) {
            SkeletonAnimationData animation;
            animation.name = std::string(name);
            const std::string where = "animation \"" + animation.name + "\"";
            object ao = Object(value, where);
            // Collects the latest key time over all bone channels and events; it is the default
            // duration and the shortest one accepted.
            float end = 0;
            element bones;
            if (ao["bones"].get(bones) == simdjson::SUCCESS) {
                for (auto [boneName, channels] : Object(bones, where + " bones")) {
                    const std::string at = where + " bone \"" + std::string(boneName) + "\"";
                    SkeletonBoneTimeline timeline;
                    timeline.bone = data.FindBone(boneName);
                    if (timeline.bone < 0) Fail(at + " is not a bone of the skeleton");
                    object co = Object(channels, at);
                    timeline.rotate = Keys(co, "rotate", at, true);
                    timeline.translate = Keys(co, "translate", at, false);
                    timeline.scale = Keys(co, "scale", at, false);
                    // Keys has checked the order, so the last entry of a channel is its latest.
                    for (const auto* keys : {&timeline.rotate, &timeline.translate, &timeline.scale})
                        if (!keys->empty()) end = std::max(end, keys->back().time);
                    animation.bones.push_back(std::move(timeline));
                }
            }
            for (element k : Array(ao, "events", where, false)) {
                const std::string at = where + " event key " + std::to_string(animation.events.size());
                object ko = Object(k, at);
                SkeletonEventKey key;
                key.time = Number(ko, "time", 0, at);
                if (key.time < 0 || !std::isfinite(key.time)) Fail(at + ": time must not be negative");
                const std::string event = String(ko, "name", at, true);
                const SkeletonEventData* found = data.FindEvent(event);
                if (found == nullptr) Fail(at + " names an unknown event \"" + event + "\"");
                // data.events is complete by now, so the pointer difference is a lasting index.
                // Unlike a pointer, it stays right if the skeleton data is copied.
                key.event = static_cast<int>(found - data.events.data());
                end = std::max(end, key.time);
                animation.events.push_back(key);
            }
            // Event keys may be listed in any order, while FireEvents walks them from front to
            // back. The stable sort keeps events with equal times in their listed order.
            std::stable_sort(animation.events.begin(), animation.events.end(),
                             [](const SkeletonEventKey& a, const SkeletonEventKey& b) { return a.time < b.time; });
            // A longer duration holds the final pose: with the last key at 0.8 and a duration of
            // 1.2, nothing moves for the last 0.4 s.
            animation.duration = Number(ao, "duration", end, where);
            if (!(animation.duration >= end)) Fail(where + ": duration is shorter than its last key");
            data.animations.push_back(std::move(animation));
        }
    }
    return data;
}

}  // namespace

SkeletonLoadResult ParseSkeletonData(std::string_view json) {
    // root refers to memory owned by the parser, so the parser has to live until Parse returns.
    // The result holds copies and does not depend on either.
    simdjson::dom::parser parser;
    element root;
    if (auto error = parser.parse(json.data(), json.size()).get(root); error != simdjson::SUCCESS)
        return {nullptr, std::string("the skeleton is not valid JSON: ") + simdjson::error_message(error)};
    // Only validation failures become an error result. Other exceptions, such as running out of
    // memory, pass through to the caller.
    try {
        return {std::make_shared<const SkeletonData>(Parse(root)), {}};
    } catch (const ParseError& e) {
        return {nullptr, e.message};
    }
}

SkeletonLoadResult LoadSkeletonData(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, "cannot read the skeleton " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    SkeletonLoadResult result = ParseSkeletonData(text.str());
    // Puts the file's name without its folders before the message, since the parser knows only the
    // text.
    if (!result.data) result.error = file.filename().string() + ": " + result.error;
    return result;
}

// --- state

bool SkeletonAnimationState::SetAnimation(int, std::string_view name, bool loop) {
    // The first argument is ignored, as there is a single track. An unknown name returns false and
    // leaves the current animation running.
    const SkeletonAnimationData* animation = data_ ? data_->FindAnimation(name) : nullptr;
    if (animation == nullptr) {
        Log::Warning("[SkeletonAnimation] no animation \"" + std::string(name) + "\"");
        return false;
    }
    current_ = animation;
    time_ = 0;
    loop_ = loop;
    complete_ = false;
    // A cleared started_ tells Update that events at time 0 are still due. It also shows an update
    // in progress that a listener restarted the same animation, which comparing pointers would
    // miss.
    started_ = false;
    return true;
}

// Update does nothing from here until SetAnimation. When a listener calls this, the update in
// progress stops as well.
void SkeletonAnimationState::ClearTrack() {
    current_ = nullptr;
    time_ = 0;
    complete_ = false;
}

// The end of the range is included, and the start only when includeFrom is set: on the first
// update and at the start of a new lap. Otherwise an event on the boundary between two updates
// would fire twice. current_ must not be null.
void SkeletonAnimationState::FireEvents(float from, float to, bool includeFrom) {
    for (const SkeletonEventKey& key : current_->events) {
        const bool after = includeFrom ? key.time >= from : key.time > from;
        if (after && key.time <= to) Event.Invoke(data_->events[static_cast<size_t>(key.event)]);
    }
}

void SkeletonAnimationState::Update(float deltaSeconds) {
    if (current_ == nullptr || complete_) return;
    // A negative delta or timeScale counts as 0, so playback never runs backwards.
    const float step = std::max(0.0f, deltaSeconds * timeScale);
    // A zero step still goes through once after a start, so events at time 0 fire even with a
    // timeScale of 0.
    if (step == 0 && started_) return;
    const SkeletonAnimationData* playing = current_;
    float from = time_, to = time_ + step;
    bool includeFrom = !started_;
    started_ = true;
    const float duration = playing->duration;
    // A listener may start another animation: then this update stops where it is.
    auto replaced = [&] { return current_ != playing || !started_; };
    // With duration 2, time_ 1.5 and a step of 3, to is 4.5. The laps fire (1.5, 2], then [0, 2],
    // each followed by Complete, and the rest fires [0, 0.5] and leaves time_ at 0.5.
    while (to >= duration) {
        FireEvents(from, duration, includeFrom);
        if (replaced()) return;
        // A zero duration ends here even when looping, because subtracting it would never bring to
        // below duration.
        if (!loop_ || duration <= 0) {
            time_ = duration;
            // Set before Complete, so a listener that starts another animation has its reset of
            // this flag kept.
            complete_ = true;
            Complete.Invoke(*playing);
            return;
        }
        time_ = 0;
        Complete.Invoke(*playing);
        if (replaced()) return;
        to -= duration;
        from = 0;
        includeFrom = true;
    }
    FireEvents(from, to, includeFrom);
    // After a replacement time_ belongs to the new animation and must not be overwritten.
    if (!replaced()) time_ = to;
}

// --- component

void SkeletonAnimation::OnCreate() {
    // Build hands the data to state_, and SetAnimation needs it to find the name. Posing right
    // away puts the images in place before the first update.
    Build();
    if (!AnimationName.empty()) state_.SetAnimation(0, AnimationName, loop);
    ApplyPose();
}

// Can be run again: the earlier images are destroyed at once and the list starts empty. Images
// that are already gone are skipped, and null data leaves no parts.
void SkeletonAnimation::Build() {
    state_.SetData(skeletonData);
    for (auto& part : parts_)
        if (part) GetWorld().DestroyImmediate(&part->GetGameObject());
    parts_.clear();
    if (!skeletonData) return;
    // One part is added per attachment in list order, which keeps the indices equal for ApplyPose.
    for (const auto& a : skeletonData->attachments) {
        RectTransform& rt = UI::CreateRect(GetGameObject(), a.name, {0.5f, 0.5f}, {0, 0}, a.size);
        Image& image = UI::AddImage(rt, a.color,
                                    a.shape == SkeletonAttachmentData::Shape::Ellipse ? Shapes::Disc(128) : nullptr);
        if (a.shape == SkeletonAttachmentData::Shape::Box) UI::Rounded(image, a.radius);
        // Keeps the images from being hit by UI raycasts.
        image.raycastTarget = false;
        parts_.emplace_back(rt);
    }
}

void SkeletonAnimation::OnUpdate() {
    // The clock moves first, so an animation started by an event listener already shows in this
    // frame's pose.
    state_.Update(Time().deltaTime);
    ApplyPose();
}

void SkeletonAnimation::ApplyPose() {
    if (!skeletonData) return;
    const auto world = skeletonData->WorldTransforms(skeletonData->Pose(state_.Current(), state_.TrackTime()));
    // parts_ has the count of the data Build last used, so both sizes bound the loop.
    for (size_t i = 0; i < parts_.size() && i < skeletonData->attachments.size(); ++i) {
        RectTransform* rt = parts_[i].Get();
        if (rt == nullptr) continue;
        const SkeletonAttachmentData& a = skeletonData->attachments[i];
        // The attachment's offset is in its bone's space, so it turns and scales with the bone.
        const Affine2 m = world[static_cast<size_t>(a.bone)] * Affine2::TRS(a.position, a.rotation, {1, 1});
        // Splits the matrix into an angle and two scales, as the rectangle stores no shear. The x
        // scale is the length of (a, b), and y is the determinant over it: for a = 2, d = 3 and b
        // = c = 0 that is 6 / 2 = 3. A mirrored bone with a = -1 and d = 1 becomes a half turn
        // with a y scale of -1, which looks the same.
        const float sx = std::hypot(m.a, m.b);
        rt->SetLocalPosition(m.Apply({0, 0}));
        rt->localRotationZ = std::atan2(m.b, m.a) * Mathf::Rad2Deg;
        // With a zero x scale the division is skipped and the part collapses to nothing.
        rt->localScale = {sx, sx > 0 ? (m.a * m.d - m.b * m.c) / sx : 0, 1};
    }
}

// Matches the objects' present names, so renaming one changes what is found. The first match wins,
// and destroyed parts are passed over.
GameObject* SkeletonAnimation::Attachment(std::string_view name) const {
    for (const auto& part : parts_)
        if (part && part->GetGameObject().name == name) return &part->GetGameObject();
    return nullptr;
}

}  // namespace Engine
