// The small menu that slides down over a playing scene: stage, map, bag, settings and return.
// DisplayMenu() flips the animator's "Down" flag; the panel's animation does the sliding.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Orvik::MainMenu {

class MainMenuUI : public Engine::Cloneable<MainMenuUI> {
  public:
    std::string stageString = "Étape", mapString = "Carte", bagString = "Sac", settingsString = "Réglages",
                returnString = "Menu";
    Engine::Ref<Engine::Text> stageText, mapText, bagText, settingsText, returnText;

    void DisplayMenu();
    void GoToMenu(const std::string& sceneName);
    void ReturnToStage();
    // Taken from the same object when the component is created.
    Engine::Ref<Engine::Animator> animator;
    bool displayValue = false;

  protected:
    void OnCreate() override;
};

}  // namespace Orvik::MainMenu
