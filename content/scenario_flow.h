// Navigation of the running scenario: what happens when a scene reports success or failure and
// when a scene asks for the map. Today it notes the result (choosing and loading the next scene
// comes with the scenario flow); the database's OnSceneSucceeded, OnSceneFailed and
// GoToMapScene delegate here, and the player's set-up connects them to the scenario events.
#pragma once

#include "content/running_scenario.h"

namespace Rovanter {

class ScenarioFlow {
  public:
    explicit ScenarioFlow(RunningScenario& running) : running_(running) {}
    virtual ~ScenarioFlow() = default;

    virtual void OnSceneSucceeded();
    virtual void OnSceneFailed();
    // Map scenes come with the scenario flow; until then there is no map to go back to.
    virtual void GoToMapScene() {}

  protected:
    RunningScenario& running_;
};

}  // namespace Rovanter
