/*
 * Writes the panel's captions when the component is created and flips its open state, which the
 * animator follows.
 */
#include "app/menu/main_menu_ui.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Orvik::MainMenu {

void MainMenuUI::OnCreate() {
    animator = GetComponent<Engine::Animator>();
    const std::pair<Engine::Ref<Engine::Text>*, const std::string*> captions[] = {
        {&stageText, &stageString}, {&mapText, &mapString}, {&bagText, &bagString},
        {&settingsText, &settingsString}, {&returnText, &returnString}};
    for (auto [text, caption] : captions)
        if (Engine::Text* t = text->Get()) t->text = *caption;
}

// displayValue changes even without an animator, so those who read it, such as the toggle's glyph
// and the pause component, still get the right state.
void MainMenuUI::DisplayMenu() {
    displayValue = !displayValue;
    if (Engine::Animator* a = animator.Get()) a->SetBool("Down", displayValue);
}

void MainMenuUI::GoToMenu(const std::string& sceneName) { GetWorld().LoadScene(sceneName); }

void MainMenuUI::ReturnToStage() { Engine::Log::Info("Return to stage"); }

}  // namespace Orvik::MainMenu
