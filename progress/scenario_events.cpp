/*
 * Carries the success and failure of a scene to the listeners of the current world. Each list is
 * an immutable vector behind an atomic pointer: Add and Remove copy it, change the copy and swap
 * it in, while Raise and Count read whichever vector is current. Without a world, the static raise
 * methods do nothing.
 */
#include "progress/scenario_events.h"

#include <algorithm>

#include "engine/core/world.h"

namespace Rovanter {

ScenarioEvents& ScenarioEvents::Of(Engine::World& world) { return world.Service<ScenarioEvents>(); }

ScenarioEvents* ScenarioEvents::Current() {
    Engine::World* world = Engine::World::Current();
    return world ? &Of(*world) : nullptr;
}

void ScenarioEvents::SceneSucceeded() {
    if (ScenarioEvents* events = Current()) events->OnSceneSucceeded.Raise();
}

void ScenarioEvents::SceneFailed() {
    if (ScenarioEvents* events = Current()) events->OnSceneFailed.Raise();
}

// Starts with an empty list rather than a null pointer, since the other methods dereference it
// unchecked.
ScenarioEventList::ScenarioEventList() : list_(std::make_shared<const List>()) {}

ScenarioEventList::Id ScenarioEventList::Add(Listener listener) {
    // Taken once, outside the loop, so a retry keeps the same id.
    Id id = nextId_.fetch_add(1);
    auto shared = std::make_shared<const Listener>(std::move(listener));
    std::shared_ptr<const List> seen = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto built = std::make_shared<List>(*seen);
        built->push_back({id, shared});
        next = std::move(built);
    } while (!list_.compare_exchange_weak(seen, next));  // `seen` is refreshed on failure
    return id;
}

void ScenarioEventList::Remove(Id id) {
    std::shared_ptr<const List> seen = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto at = std::find_if(seen->begin(), seen->end(), [id](const Entry& e) { return e.id == id; });
        // Also reached on a retry, when another thread has removed the same id meanwhile.
        if (at == seen->end()) return;
        auto built = std::make_shared<List>(*seen);
        // The copy has the same order, so the offset found in `seen` fits it.
        built->erase(built->begin() + (at - seen->begin()));
        next = std::move(built);
    } while (!list_.compare_exchange_weak(seen, next));
}

void ScenarioEventList::Raise() const {
    // The snapshot keeps its listeners alive: one removed during the raise is still called this
    // time, and one added waits for the next raise.
    std::shared_ptr<const List> snapshot = list_.load();
    for (const Entry& entry : *snapshot) (*entry.listener)();
}

int ScenarioEventList::Count() const { return static_cast<int>(list_.load()->size()); }

}  // namespace Rovanter
