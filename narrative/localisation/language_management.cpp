/*
 * Sets the content manager's language on request, loading the new table at once if reloadOnChange
 * is set, and passes each finished load on through OnTextLoadingDone.
 */
#include "narrative/localisation/language_management.h"

#include "narrative/localisation/content_manager.h"

namespace Orvik::Utility {

void LanguageManagement::OnCreate() {
    ContentManager* manager = ContentManager::Instance(GetWorld());
    if (manager == nullptr) return;
    Engine::Ref<LanguageManagement> self(this);
    listener_ = manager->OnIsLoadingDoneChanged.AddListener([self](bool done) {
        if (self) self->OnLoadingStateChanged(done);
    });
    listening_ = true;
}

void LanguageManagement::OnDestroy() {
    // Nothing was registered if OnCreate found no manager, so there is no id to remove.
    if (!listening_) return;
    if (ContentManager* manager = ContentManager::Find(GetWorld())) manager->OnIsLoadingDoneChanged.RemoveListener(listener_);
    listening_ = false;
}

void LanguageManagement::ChangeCurrentLanguage(std::string code) {
    if (code != "fr" && code != "en") code = "en";
    ContentManager* manager = ContentManager::Instance(GetWorld());
    if (manager == nullptr) return;
    // Read before SetActualLanguage, after which the two codes would match and nothing would
    // reload.
    const bool changed = manager->ActualLanguage() != code;
    manager->SetActualLanguage(code);
    if (reloadOnChange && changed) manager->LoadNow();
}

}  // namespace Orvik::Utility
