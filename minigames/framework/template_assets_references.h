// The parts of a scene template and, while the template is enabled, the wiring between them
// and the scene's game: the game's events drive the timer and the popups, the popups and the
// header buttons drive the game. Disabling the template removes every listener it added.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/selectable.h"
#include "minigames/framework/mini_game.h"
#include "minigames/framework/popup.h"
#include "minigames/framework/timer.h"

namespace Orvik::Popups {
class LootDisplayer;
}

class TemplateAssetsReferences : public Engine::Cloneable<TemplateAssetsReferences> {
public:
    Engine::Ref<Orvik::MiniGames::MiniGame> LinkedGame;
    Engine::Ref<Orvik::Popups::PopupInitializer> popup;
    Engine::Ref<Orvik::Popups::LootDisplayer> LootDisplayer;
    Engine::Ref<Engine::Button> PassPopupValidateButton;
    Engine::Ref<Engine::GameObject> TutorialButton;
    Engine::Ref<Engine::GameObject> PassButton;
    Engine::Ref<Orvik::Utility::Timer> timer;
    Engine::Ref<Engine::GameObject> ErrorPanel;
    std::vector<Engine::Ref<Engine::GameObject>> Errors;

    bool CheckIfSet() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A list is only touched while the component that owns it lives: at scene unload the
    // game or a popup may be destroyed before the template.
    struct Connection {
        Engine::Ref<Engine::Component> owner;
        Engine::EventList<>* list;
        Engine::ListenerId id;
    };
    void Connect(Engine::Component* owner, Engine::EventList<>* list, std::function<void()> fn);
    std::vector<Connection> connections_;
};
