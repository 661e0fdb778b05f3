// The scenario events: the two lists through which a finished mini-game reports to the scenario
// flow. Any component may subscribe at any time, possibly from another thread, so adding and
// removing replace an immutable list with a compare-and-swap loop: a raise walks the list it
// read and never sees one half-changed. The two lists belong to a world (one of its services):
// a finished game reports to the scenario of its own world.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class World;
}

namespace Rovanter {

class ScenarioEventList {
public:
    using Listener = std::function<void()>;
    using Id = std::uint64_t;

    ScenarioEventList();
    // Returns the id that removes this listener again.
    Id Add(Listener listener);
    // Removing an id that is not there changes nothing.
    void Remove(Id id);
    void Raise() const;
    int Count() const;

private:
    struct Entry {
        Id id;
        std::shared_ptr<const Listener> listener;
    };
    using List = std::vector<Entry>;

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Id> nextId_{1};
};

class ScenarioEvents {
public:
    ScenarioEventList OnSceneSucceeded;
    ScenarioEventList OnSceneFailed;

    // The lists of `world`, made with its first use.
    static ScenarioEvents& Of(Engine::World& world);
    // Those of the current world; none without a world.
    static ScenarioEvents* Current();
    // Raise the current world's lists (nothing happens without a world).
    static void SceneSucceeded();
    static void SceneFailed();
};

// A fieldless object that editor-bound events call to report a result.
class ScenarioEventTrigger {
public:
    void OnSceneSucceeded() { ScenarioEvents::SceneSucceeded(); }
    void OnSceneFailed() { ScenarioEvents::SceneFailed(); }
};

}  // namespace Rovanter
