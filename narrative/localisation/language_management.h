// Applies the player's choice of interface language and tells the scene when a table is in.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Orvik::Utility {

class LanguageManagement : public Engine::Cloneable<LanguageManagement> {
public:
    Engine::EventList<> OnTextLoadingDone;
    // Set with the scene: load the chosen table at once, so every label switches with the choice.
    bool reloadOnChange = true;

    // The interface speaks French and English; any other code is taken as English.
    void ChangeCurrentLanguage(std::string code);
    void OnLoadingStateChanged(bool done) {
        if (done) OnTextLoadingDone.Invoke();
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::ListenerId listener_{};
    bool listening_ = false;
};

}  // namespace Orvik::Utility
