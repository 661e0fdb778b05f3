// Components and their lifecycle. This header is the one contract every component relies on.
//
// A component belongs to exactly one GameObject. The World calls its hooks at fixed moments:
//
//   OnCreate      once, when the component first exists in a live scene with its object active
//                 in the hierarchy (at once for AddComponent on such an object; when a scene is
//                 built, after the builder returns, so configured fields are already set; for an
//                 inactive object, when the object first becomes active).
//   OnEnable      after OnCreate, and again every time the component becomes enabled while its
//                 object is active in the hierarchy (SetEnabled(true), SetActive(true) on the
//                 object or an ancestor).
//   OnStart       once, at the start of the first frame in which the component is enabled,
//                 before its first OnFixedUpdate or OnUpdate.
//   OnFixedUpdate every fixed step (World's fixedDeltaTime of scaled time), enabled and started.
//   OnUpdate      every frame, enabled and started.
//   OnLateUpdate  every frame after all OnUpdate calls and routines, enabled and started.
//   OnDisable     when the component stops being enabled-and-active (SetEnabled(false), the
//                 object or an ancestor deactivated, before destruction). Routines owned by the
//                 component are stopped at that moment.
//   OnDestroy     once, when a created component is destroyed: at the end of the frame in which
//                 World::Destroy was called, when its scene is unloaded, or at world shut-down.
//
// A component never receives OnUpdate while disabled, and OnDisable is only called after a
// matching OnEnable. References to components are Ref<T>, which read as none once destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace Engine {

class GameObject;
class World;

// "Rovanter::ScenarioDataBase" for the type, as written in the source.
std::string TypeName(const std::type_info& type);

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner_; }
    World& GetWorld() const;
    const GameTime& Time() const;
    std::string TypeName() const { return Engine::TypeName(typeid(*this)); }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledCalled_; }
    bool IsCreated() const { return created_; }

    template <class T>
    T* GetComponent() const;

    // Routines run on the owning world; they stop when this component is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Deep copy used by World::Instantiate; components derive from Cloneable to provide it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Role bits a module gives its component kinds (engine/ui: graphic, canvas group, ...) so
    // that per-frame walks test a bit instead of casting every component of every object.
    bool HasRole(std::uint32_t role) const { return (roles_ & role) != 0; }

protected:
    void AddRole(std::uint32_t role) { roles_ |= role; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;  // OnDestroy has run or is about to
    int slot_ = -1;           // index in the world's component list
    std::uint32_t roles_ = 0;
};

// Gives a component its Clone(): `class Card : public Cloneable<Card> { ... };`, or with another
// base: `class MemoryGame : public Cloneable<MemoryGame, MiniGame>`.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Engine

#include "engine/core/game_object.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace Engine
