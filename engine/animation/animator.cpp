/*
 * Samples keyframed clips onto scene objects and runs the state machine that picks which clip
 * plays. Resolve turns the controller's names into indices and object references, and Enter,
 * TryTransitions and Apply work on those arrays, so they are rebuilt when the controller pointer
 * changes. An Advance takes due transitions, moves the state clock, fires the events the clock
 * passed, writes the pose and then looks at the transitions once more. Callbacks run in the middle
 * of an advance, which is why it rechecks that the animator is alive and active before going on.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// Values stay flat before the first key and after the last. In between, the first key at or after
// the time closes the segment, which relies on keys being sorted by time.
float AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // With keys (1 s, 10) and (3 s, 20), time 1.5 gives t = 0.25 and a linear result of 12.5.
        // EaseInOut bends 0.25 to 0.15625, which gives 11.5625.
        float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1;
        if (easing == Easing::Step) return a.value;
        if (easing == Easing::EaseInOut) t = t * t * (3 - 2 * t);
        return a.value + (b.value - a.value) * t;
    }
    return keys.back().value;
}

// A positive authored length wins even over later keys. Otherwise the latest track key decides,
// and event times count only when the tracks gave nothing above 0.
float AnimationClip::Length() const {
    float end = length;
    if (end <= 0)
        for (const auto& t : tracks)
            if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    if (end <= 0)
        for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// The result points into values_, so it is good only until the next Resolve clears that vector.
Animator::Value* Animator::Find(const std::string& name) {
    for (auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}
const Animator::Value* Animator::Find(const std::string& name) const {
    for (const auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

// The 1 stays set across frames until a transition that tests it is taken, ResetTrigger clears it
// or Resolve restores the default. values_ is filled by Resolve, so a parameter set before the
// first enable is not found.
void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Find(name)) v->value = 1;
    else Log::Warning("[Animator] " + GetGameObject().name + " has no parameter " + name);
}
void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Find(name)) v->value = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Find(name)) v->value = value ? 1.0f : 0.0f;
    else Log::Warning("[Animator] " + GetGameObject().name + " has no parameter " + name);
}
bool Animator::GetBool(const std::string& name) const {
    const Value* v = Find(name);
    return v && v->value != 0;
}
// The declared type is not checked, and an unknown name is ignored without a warning.
void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = Find(name)) v->value = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Value* v = Find(name);
    return v ? v->value : 0;
}
// Integers share the float storage, so they are exact only up to 16777216 in magnitude. GetInteger
// drops the fraction: 2.7 reads as 2.
void Animator::SetInteger(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }

// A state without a clip or length counts as finished (1), so an exit time of up to 1 never holds
// it back.
float Animator::NormalizedTime() const {
    const float length = state_ && state_->clip ? state_->clip->Length() : 0;
    return length > 0 ? time_ / length : 1;
}

// Searches controller, not resolvedFor_, so the index fits the resolved arrays only while both are
// the same controller.
int Animator::StateIndex(const std::string& name) const {
    if (!controller) return -1;
    for (size_t i = 0; i < controller->states.size(); ++i)
        if (controller->states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parameter values fall back to their defaults here. The current state is left alone, so callers
// follow up with Enter.
void Animator::Resolve() {
    values_.clear();
    transitions_.clear();
    stateBindings_.clear();
    // This reference keeps the tracks and states behind the raw pointers in stateBindings_ and
    // state_ alive after controller is reassigned.
    resolvedFor_ = controller;
    if (!controller) return;
    for (const auto& p : controller->parameters) values_.push_back({p.name, p.type, p.defaultValue});
    auto parameterIndex = [&](const std::string& name) {
        for (size_t i = 0; i < values_.size(); ++i)
            if (values_[i].name == name) return static_cast<int>(i);
        return -1;
    };
    for (const auto& t : controller->transitions) {
        const int to = StateIndex(t.to);
        if (to < 0) {
            Log::Warning("[Animator] " + GetGameObject().name + ": a transition leads to no state " + t.to);
            continue;
        }
        // Both an empty source and a failed lookup give -1. The check below tells them apart;
        // without it a misspelled source would turn into an any-state transition.
        Transition r{t.from.empty() ? -1 : StateIndex(t.from), to, {}, t.hasExitTime, t.exitTime};
        if (!t.from.empty() && r.from < 0) continue;  // from a state that does not exist: never taken
        // A condition on an unknown parameter is kept with index -1. Dropping it would make the
        // transition easier to take.
        for (const auto& c : t.conditions) r.conditions.push_back({c.kind, parameterIndex(c.parameter), c.threshold});
        transitions_.push_back(std::move(r));
    }
    // States without a clip get an empty list too, so stateIndex_ can index this vector directly.
    stateBindings_.resize(controller->states.size());
    for (size_t i = 0; i < controller->states.size(); ++i) {
        const AnimatorState& s = controller->states[i];
        if (!s.clip) continue;
        for (const auto& t : s.clip->tracks) {
            GameObject* target = t.path.empty() ? &GetGameObject() : GetGameObject().Find(t.path);
            if (target == nullptr) {
                Log::Warning("[Animator] " + GetGameObject().name + " has no child " + t.path + " for clip " + s.clip->name);
                continue;
            }
            stateBindings_[i].push_back({&t, Ref<GameObject>(target), nullptr});
        }
    }
}

void Animator::OnEnable() {
    // An animator starts over from its default state every time its object shows.
    Resolve();
    if (!controller) return;
    // An unknown default state gives -1 and leaves no current state. Advance then returns before
    // it tries any transition, so only Play gets the animator going.
    Enter(StateIndex(controller->defaultState), 0);
}

// Conditions are bypassed and triggers stay set. Playing the current state restarts it, and an
// unknown name leaves the current one running.
void Animator::Play(const std::string& state, float normalizedTime) {
    const int index = StateIndex(state);
    if (index < 0) {
        Log::Warning("[Animator] no state " + state + " on " + GetGameObject().name);
        return;
    }
    // A controller swapped since the animator was enabled is resolved again.
    if (controller != resolvedFor_) Resolve();
    Enter(index, normalizedTime);
}

// The new pose is written before listeners run, so they see the state's first frame. A
// normalizedTime of 0.5 in a 2 s clip starts at 1 s.
void Animator::Enter(int index, float normalizedTime) {
    stateIndex_ = index;
    state_ = controller && index >= 0 ? &controller->states[static_cast<size_t>(index)] : nullptr;
    current_ = state_ ? state_->name : std::string();
    const float length = state_ && state_->clip ? state_->clip->Length() : 0;
    time_ = normalizedTime * length;
    endReported_ = false;
    Apply();
    if (state_) {
        onStateEntered.Invoke(current_);
        // FireEvents leaves out the start of its range, so -1 is what lets events at time 0 fire.
        // A start further in skips the events before it.
        if (time_ <= 0) FireEvents(-1, 0);
    }
}

// All conditions must hold, so an empty list passes at once. Trigger and If read the value alike;
// whether it is consumed depends on the parameter's type, not on the condition's kind.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const auto& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Value* v = &values_[static_cast<size_t>(c.parameter)];
        switch (c.kind) {
            case AnimatorCondition::Kind::Trigger:
            case AnimatorCondition::Kind::If:
                if (v->value == 0) return false;
                break;
            case AnimatorCondition::Kind::IfNot:
                if (v->value != 0) return false;
                break;
            case AnimatorCondition::Kind::Greater:
                if (!(v->value > c.threshold)) return false;
                break;
            case AnimatorCondition::Kind::Less:
                if (!(v->value < c.threshold)) return false;
                break;
            case AnimatorCondition::Kind::Equals:
                if (v->value != c.threshold) return false;
                break;
            case AnimatorCondition::Kind::NotEqual:
                if (v->value == c.threshold) return false;
                break;
        }
    }
    return true;
}

// The controller's order is the priority: the first transition that qualifies wins, and one call
// takes at most one.
bool Animator::TryTransitions() {
    if (!controller) return false;
    for (const auto& t : transitions_) {
        if (t.from >= 0 && t.from != stateIndex_) continue;
        // Without this, an any-state transition would restart its own target for as long as its
        // conditions hold.
        if (t.from < 0 && t.to == stateIndex_) continue;
        if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are consumed by the transition that used them.
        for (const auto& c : t.conditions)
            if (c.parameter >= 0 && values_[static_cast<size_t>(c.parameter)].type == AnimatorParameter::Type::Trigger)
                values_[static_cast<size_t>(c.parameter)].value = 0;
        // Triggers are cleared first, so one that a listener sets during Enter survives. The
        // return must follow directly because a listener can cause a Resolve that replaces
        // transitions_ under this loop.
        Enter(t.to, 0);
        return true;
    }
    return false;
}

// The animator's speed is applied here, so a direct Advance call bypasses it. The state's own
// speed applies either way.
void Animator::OnUpdate() { Advance((useUnscaledTime ? Time().unscaledDeltaTime : Time().deltaTime) * speed); }

void Animator::Advance(float seconds) {
    if (controller != resolvedFor_) {
        // A new controller: the old one's states may be gone with it.
        state_ = nullptr;
        Resolve();
        if (controller) Enter(StateIndex(controller->defaultState), 0);
    }
    if (!controller || state_ == nullptr) return;
    // A few transitions per frame at most, so that chained states settle without looping forever.
    for (int i = 0; i < 4 && TryTransitions(); ++i) {
    }
    if (state_ == nullptr) return;
    const float length = state_->clip ? state_->clip->Length() : 0;
    const float before = time_;
    time_ += seconds * state_->speed;
    const bool loop = state_->clip && state_->clip->loop && length > 0;
    // An event may hide or destroy this animator; stop touching it then.
    Ref<Animator> self(this);
    // self is tested first because nothing else may be read once the animator is destroyed.
    auto gone = [&] { return !self || !IsActiveAndEnabled() || state_ == nullptr; };
    if (loop) {
        FireEvents(before, std::min(time_, length));
        // With length 1, before 0.8 and time_ 2.3, the call above fires (0.8, 1], then this loop
        // fires up to 1.3 and up to 0.3. Starting at -1 includes events at time 0 in each new lap.
        while (!gone() && time_ >= length) {
            time_ -= length;
            FireEvents(-1, time_);
        }
    } else {
        // Once the clock rests at the end, before equals time_ and the range is empty, so final
        // events do not repeat.
        if (time_ > length) time_ = length;
        FireEvents(before, time_);
    }
    if (gone()) return;
    Apply();
    if (!loop && !endReported_ && time_ >= length) {
        // Set before the listeners run: if one plays a new state, Enter clears the flag, and
        // setting it afterwards would suppress that state's end.
        endReported_ = true;
        onStateEnded.Invoke(current_);
    }
    // Lets a transition react in the same frame to an exit time just reached or a trigger set by
    // an event.
    if (state_ != nullptr) TryTransitions();
}

// Fires events in (from, to], so adjoining ranges neither repeat nor miss one. They run in list
// order, not sorted by time.
void Animator::FireEvents(float from, float to) {
    if (state_ == nullptr || !state_->clip) return;
    // Copy: an event may destroy or disable this animator.
    auto clip = state_->clip;
    Ref<GameObject> self(&GetGameObject());
    for (const auto& e : clip->events) {
        if (e.time > from && e.time <= to && e.function) {
            if (!self) return;
            e.function(*self);
        }
    }
}

// The component a binding moves, looked up once and kept while it lives. A binding only ever
// holds the one type its property names.
template <class T>
T* Animator::Bound(Binding& b, GameObject& target) {
    // The cast is unchecked and relies on one component type per binding. A failed lookup is not
    // remembered, so a component added later is found on a later Apply.
    if (Component* c = b.component.Get()) return static_cast<T*>(c);
    T* found = target.GetComponent<T>();
    b.component = found;
    return found;
}

void Animator::Apply() {
    if (state_ == nullptr || !state_->clip || stateIndex_ < 0 || static_cast<size_t>(stateIndex_) >= stateBindings_.size())
        return;
    // Only the tracks of the current state's clip move their targets.
    for (auto& b : stateBindings_[static_cast<size_t>(stateIndex_)]) {
        GameObject* target = b.target.Get();
        if (target == nullptr) continue;
        const float v = b.track->Evaluate(time_);
        RectTransform* rt = nullptr;
        // The rectangle is looked up only for the properties that move it. A binding has a single
        // component slot, and filling it here for a colour or alpha track would make the later
        // Bound call cast a rectangle to the wrong type.
        switch (b.track->property) {
            case AnimatedProperty::GraphicAlpha:
            case AnimatedProperty::GraphicRed:
            case AnimatedProperty::GraphicGreen:
            case AnimatedProperty::GraphicBlue:
            case AnimatedProperty::CanvasGroupAlpha:
            case AnimatedProperty::Active: break;
            default: rt = Bound<RectTransform>(b, *target);
        }
        switch (b.track->property) {
            case AnimatedProperty::AnchoredPositionX:
                if (rt) rt->anchoredPosition.x = v;
                break;
            case AnimatedProperty::AnchoredPositionY:
                if (rt) rt->anchoredPosition.y = v;
                break;
            case AnimatedProperty::ScaleX:
                if (rt) rt->localScale.x = v;
                break;
            case AnimatedProperty::ScaleY:
                if (rt) rt->localScale.y = v;
                break;
            case AnimatedProperty::Scale:
                if (rt) rt->localScale.x = rt->localScale.y = v;
                break;
            case AnimatedProperty::RotationZ:
                if (rt) rt->localRotationZ = v;
                break;
            case AnimatedProperty::GraphicAlpha:
            case AnimatedProperty::GraphicRed:
            case AnimatedProperty::GraphicGreen:
            case AnimatedProperty::GraphicBlue:
                if (auto* g = Bound<Graphic>(b, *target)) {
                    // Only one channel is written, so separate tracks can drive the others of the
                    // same colour.
                    float& channel = b.track->property == AnimatedProperty::GraphicAlpha ? g->color.a
                                     : b.track->property == AnimatedProperty::GraphicRed ? g->color.r
                                     : b.track->property == AnimatedProperty::GraphicGreen ? g->color.g
                                                                                            : g->color.b;
                    channel = v;
                }
                break;
            case AnimatedProperty::CanvasGroupAlpha:
                if (auto* cg = Bound<CanvasGroup>(b, *target)) cg->alpha = v;
                break;
            case AnimatedProperty::Active:
                // The animator's own object is left out, since hiding it would disable the
                // animator in the middle of its own update. Exactly 0.5 hides the target.
                if (target != &GetGameObject()) target->SetActive(v > 0.5f);
                break;
        }
    }
}

}  // namespace Engine
