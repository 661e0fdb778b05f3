// One entry of the scenario menu: starts the scenario database for its platform id (showing the
// loading panel first), shows the scenario's description, and removes the scenario's files
// after a confirmation.
#pragma once

#include <cstdint>
#include <string>

#include "content/scenario_database.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/selectable.h"
#include "minigames/framework/popup.h"

namespace Rovanter {

struct ScenarioInfo {
    std::string Title;
    std::string Description;
};

class ScenarioButton : public Engine::Cloneable<ScenarioButton> {
  public:
    Engine::Ref<Engine::GameObject> LoadPanel;
    int32_t ScenarioId = 0;
    Engine::Ref<ScenarioDataBase> DataBase;
    Engine::Ref<::InfoPopup> InfoDisplayer;
    ScenarioInfo Infos;
    Engine::Ref<Engine::Button> UninstallButton;
    Engine::Ref<::ConfirmationPopup> UninstallPopup;
    // Raised once the scenario's folder is gone (the menu shows the entry as not downloaded).
    Engine::EventList<> onUninstalled;

    void ClickOnButton();
    void DisplayInfo();
    void UninstallButtonClicked();
    // Removes P/<ScenarioId> and everything in it; the path is made from the id alone.
    void UninstalScenario();
};

}  // namespace Rovanter
