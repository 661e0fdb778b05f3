// Animation state machines. A controller (shared by every copy of a template) lists states,
// each playing a clip, and transitions between them taken on named triggers, booleans,
// floats and integers, or at the end of a state. Clips animate properties of rectangles,
// graphics and canvas groups on the animator's object or its descendants (found by relative
// path once, when the animator is enabled), and call animation events at given times.
// Parameter names are authored with the scene ("Off", "DamageTaken", "Die", ...). An animator
// resolves the controller's state and parameter names to indices once, when it is enabled, so a
// frame compares integers and touches only the current state's bindings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Engine {

enum class AnimatedProperty {
    AnchoredPositionX,
    AnchoredPositionY,
    ScaleX,
    ScaleY,
    Scale,  // both x and y
    RotationZ,
    GraphicAlpha,
    GraphicRed,
    GraphicGreen,
    GraphicBlue,
    CanvasGroupAlpha,
    Active,  // > 0.5 shows the object
};

enum class Easing { Linear, EaseInOut, Step };

struct Keyframe {
    float time;
    float value;
};

struct AnimationTrack {
    std::string path;  // relative to the animator's object; empty: the object itself
    AnimatedProperty property;
    std::vector<Keyframe> keys;
    Easing easing = Easing::Linear;
    float Evaluate(float time) const;
};

struct AnimationEvent {
    float time;
    // Called with the animator's object; the callback finds the component it talks to by type.
    std::function<void(GameObject&)> function;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 with tracks: the last key's time
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    float Length() const;
};

struct AnimatorCondition {
    enum class Kind { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };
    Kind kind;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (but not from the target state itself)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits for that fraction of the state (1: its end).
    bool hasExitTime = false;
    float exitTime = 1;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state
    float speed = 1;
};

struct AnimatorParameter {
    enum class Type { Trigger, Bool, Float, Int };
    std::string name;
    Type type;
    float defaultValue = 0;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;
    const AnimatorState* FindState(const std::string& name) const;
};

class Animator : public Cloneable<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    bool useUnscaledTime = false;
    // Raised with the state's name when a state is entered and when it reaches its end.
    EventList<std::string> onStateEntered;
    EventList<std::string> onStateEnded;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    void Play(const std::string& state, float normalizedTime = 0);
    const std::string& CurrentStateName() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    float NormalizedTime() const;
    // Advances by `seconds` at once (the engine calls it every frame).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    struct Value {
        std::string name;
        AnimatorParameter::Type type;
        float value;
    };
    struct Binding {
        const AnimationTrack* track;
        Ref<GameObject> target;
        Ref<Component> component;  // the rectangle, graphic or canvas group the track moves
    };
    struct Condition {
        AnimatorCondition::Kind kind;
        int parameter;  // index in values_, -1: unknown (never holds)
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
    };
    Value* Find(const std::string& name);
    const Value* Find(const std::string& name) const;
    int StateIndex(const std::string& name) const;
    void Resolve();
    void Enter(int state, float normalizedTime);
    bool TryTransitions();
    bool ConditionsHold(const Transition& t) const;
    template <class T>
    static T* Bound(Binding& b, GameObject& target);
    void Apply();
    void FireEvents(float from, float to);

    std::vector<Value> values_;
    std::string current_;
    const AnimatorState* state_ = nullptr;
    int stateIndex_ = -1;
    std::shared_ptr<const AnimatorController> resolvedFor_;  // the controller the indices are for
    std::vector<Transition> transitions_;
    std::vector<std::vector<Binding>> stateBindings_;  // per state index
    float time_ = 0;  // seconds into the current state
    bool endReported_ = false;
};

}  // namespace Engine
