// The scenario being played: the record as downloaded or read from the cache, the copy being
// played, the joined session, and where the player is (a stage and a scene of it, or the map).
// The place is kept as positions in the played scenario's lists, never as a pointer into them,
// so it cannot outlive what it names: a position the scenario no longer has reads as no scene.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "content/scenario.h"
#include "content/session.h"

namespace Rovanter {

// A scene of the played scenario by its positions: stages[stage].scenes[scene].
struct ScenePlace {
    std::size_t stage = 0;
    std::size_t scene = 0;
    bool operator==(const ScenePlace&) const = default;
};

// A loot entry of a scene by its positions: stages[stage].scenes[scene].lootList[loot].
struct LootPlace {
    std::size_t stage = 0;
    std::size_t scene = 0;
    std::size_t loot = 0;
    bool operator==(const LootPlace&) const = default;
};

class RunningScenario {
  public:
    // `scenario` of the database: what the end of start-up saves.
    std::shared_ptr<Scenario> scenario;
    // `_currentScenario`: the scenario being played (the same record once a session is joined).
    std::shared_ptr<Scenario> current;
    std::vector<Session> sessions;
    std::optional<Session> session;
    // The in-memory map scene, made at the end of start-up.
    Scene mapScene;

    // The scene being played: the map scene while the map is shown; none before the end of
    // start-up, or when the place names no scene of the played scenario.
    Scene* CurrentScene();
    const Scene* CurrentScene() const;
    const Stage* CurrentStage() const;
    std::optional<ScenePlace> CurrentPlace() const { return onMap_ ? std::nullopt : place_; }
    bool OnMap() const { return onMap_; }

    // The stage of the lowest order and its scene of the lowest order (the first in the
    // document among equals); none when the scenario has no scene there.
    std::optional<ScenePlace> FirstScene() const;
    // `scene` must be one of the played scenario's scenes; any other leaves no current scene.
    void SetCurrentScene(const Scene* scene);
    void SetCurrentPlace(std::optional<ScenePlace> place);
    void ShowMap();
    void MakeMapScene();

    Loot* LootAt(const LootPlace& place);

  private:
    std::optional<ScenePlace> place_;
    bool onMap_ = false;
};

}  // namespace Rovanter
