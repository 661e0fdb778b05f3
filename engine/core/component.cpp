/*
 * Passes a component's requests on to the World that its GameObject belongs to. Switching and
 * routine calls also work without a world: the flag is just stored, a start is refused and a stop
 * does nothing. GetWorld and Time make no such check and need an owner that is in a world.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // "N6Engine11AudioSourceE" becomes "Engine::AudioSource"; if demangling fails, the raw name is
    // returned. The buffer comes from malloc, hence the free.
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

// Owner, slot and lifecycle flags keep their defaults, so a copy starts as a component not yet
// created.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), roles_(other.roles_) {}

World& Component::GetWorld() const { return *owner_->GetWorld(); }

const GameTime& Component::Time() const { return GetWorld().time; }

void Component::SetEnabled(bool enabled) {
    if (World* w = owner_ ? owner_->GetWorld() : nullptr) {
        w->SetComponentEnabled(*this, enabled);
    } else {
        enabled_ = enabled;
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* w = owner_ ? owner_->GetWorld() : nullptr;
    if (w == nullptr) {
        Log::Error("[StartRoutine] " + TypeName() + " is not in a scene");
        return {};
    }
    // Passing `this` as owner is what lets StopAllRoutines find the routine later.
    return w->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* w = owner_ ? owner_->GetWorld() : nullptr) w->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (World* w = owner_ ? owner_->GetWorld() : nullptr) w->StopRoutines(this);
}

}  // namespace Engine
