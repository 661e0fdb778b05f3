// What the progress, inventory and money records need from the running scenario: its id and
// name (they name the save files), the persistent data folder, and the few navigation steps
// that belong to the scenario database. It is a service of the world: the player's scenario
// services install theirs; tests install a fake. Keeping the records behind this
// interface lets them be built and tested without a database.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/sprite.h"

namespace Rovanter {

struct Scene;

class IScenarioProgressContext {
public:
    virtual ~IScenarioProgressContext() = default;

    // False until a scenario document is known; saving and loading need one.
    virtual bool HasScenario() const = 0;
    virtual int32_t ScenarioId() const = 0;
    virtual std::string ScenarioName() const = 0;
    virtual std::filesystem::path PersistentDataFolder() const = 0;

    // Destroys the database's object (at the end of the current frame).
    virtual void DestroyDataBase() = 0;
    // The database's own GoToMapScene: goes to the map only in map-based scenarios.
    virtual void GoToMapScene() = 0;
    // The scene being played, or none.
    virtual const Scene* CurrentScene() const = 0;
    // The scenario's "icon-dropdown" picture for the category rows; none when it has none.
    virtual Engine::SpritePtr ScenarioDropdownSprite() const { return nullptr; }

    // The current world's context, or none.
    static IScenarioProgressContext* Current();
    // Installs `context` (none: removes it) as the current world's.
    static void SetCurrent(IScenarioProgressContext* context);
};

}  // namespace Rovanter
