// Scene components that follow the scenario database's start-up: a text that shows the current
// state (on the loading panel), and a handler that raises configured events when a chosen state
// is entered or left. Each joins the database's state changes on its first frame.
#pragma once

#include <string>
#include <vector>

#include "content/scenario_database.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Rovanter {

const char* StateName(ScenarioDataBase::State state);

class UIScenarioDatabaseStateTextInfo : public Engine::Cloneable<UIScenarioDatabaseStateTextInfo> {
  public:
    // One text per state value, indexed by the value. A state past the end shows the last text
    // (a warning is logged), so the panel never shows a stale or empty line.
    std::vector<std::string> texts;
    void OnScenrioDatabaseStateChanged(ScenarioDataBase::State oldState, ScenarioDataBase::State newState);
    // Follows the recorded database from now on (the menu calls it when it replaces one).
    void Rejoin();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<ScenarioDataBase> database_;
    Engine::ListenerId listener_ = 0;
};

class ScenarioDatabaseEventHandler : public Engine::Cloneable<ScenarioDatabaseEventHandler> {
  public:
    ScenarioDataBase::State stateToCheck = ScenarioDataBase::State::None;
    Engine::EventList<> onEnterState;
    Engine::EventList<> onExitState;
    Engine::EventList<> onEnterAnotherState;
    void OnScenrioDatabaseStateChanged(ScenarioDataBase::State oldState, ScenarioDataBase::State newState);
    void Rejoin();

  protected:
    void OnStart() override;
    void OnDestroy() override;

  private:
    Engine::Ref<ScenarioDataBase> database_;
    Engine::ListenerId listener_ = 0;
};

}  // namespace Rovanter
