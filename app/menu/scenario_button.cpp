/*
 * Carries out the actions of a menu entry, fetching each linked object through its reference at
 * the moment of use and skipping the work if it is gone. Starting a scenario fills in the database
 * and hands control to it. Uninstalling takes two steps: the first click only arms the buttons of
 * the confirmation popup, and the validate listener then deletes the files, disables the uninstall
 * button and raises onUninstalled.
 */
#include "app/menu/scenario_button.h"

#include <filesystem>
#include <system_error>

#include "content/download_parts.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "narrative/localisation/language_choice.h"

namespace Rovanter {

void ScenarioButton::ClickOnButton() {
    ScenarioDataBase* db = DataBase.Get();
    if (db == nullptr) {
        Engine::Log::Error("[ScenarioButton] no scenario database to start scenario " + std::to_string(ScenarioId));
        return;
    }
    // Both forms of the id are set before StartInit, so start-up finds them in place; id 12 is
    // stored as the number 12 and as the text "12".
    db->scenarioId = ScenarioId;
    db->ScenarioIdWithoutLanguage = std::to_string(ScenarioId);
    // The panel shows before any request is sent: start-up may take a while to say anything.
    if (Engine::GameObject* panel = LoadPanel.Get()) panel->SetActive(true);
    db->StartInit();
}

void ScenarioButton::DisplayInfo() {
    if (::InfoPopup* popup = InfoDisplayer.Get()) popup->DisplayInfoPopup(Infos.Title, Infos.Description);
}

void ScenarioButton::UninstallButtonClicked() {
    ::ConfirmationPopup* popup = UninstallPopup.Get();
    if (popup == nullptr) return;
    Engine::World* world = &GetWorld();
    auto tr = [world](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(*world, key, builtIn); };
    popup->SetTitleAndMessage(tr("uninstall-title", "Attention !"), tr("uninstall-message", "Désinstaller le parcours?"));
    Engine::Ref<ScenarioButton> self(this);
    Engine::Ref<::ConfirmationPopup> confirmation(popup);
    if (Engine::Button* validate = popup->ValidateButton.Get()) {
        // Listeners from an earlier opening may still be attached. Without this, cancelling for
        // one scenario and then validating for another would uninstall both.
        validate->onClick.RemoveAllListeners();
        validate->onClick.AddListener([self, confirmation, tr] {
            // The click comes long after this method has returned, so both references are tested
            // again here, and the popup once more after the uninstall.
            if (confirmation) confirmation->SetTitleAndMessage(tr("uninstall-wait-title", "Patientez ..."), tr("uninstall-wait", "Désinstallation en cours"));
            if (!self) return;
            self->UninstalScenario();
            if (confirmation) confirmation->HidePopup();
            if (Engine::Button* uninstall = self->UninstallButton.Get()) uninstall->SetInteractable(false);
            self->onUninstalled.Invoke();
        });
    }
    if (Engine::Button* cancel = popup->CancelButton.Get()) {
        cancel->onClick.RemoveAllListeners();
        cancel->onClick.AddListener([confirmation] {
            if (confirmation) confirmation->HidePopup();
        });
    }
    popup->DisplayPopup();
}

void ScenarioButton::UninstalScenario() {
    const std::filesystem::path data = Engine::PlatformServices::Of(GetWorld()).persistentData->Path();
    // Without a data folder the relative path would name a folder of the working directory.
    if (data.empty() || !data.is_absolute()) {
        Engine::Log::Error("[UninstalScenario] no persistent data folder; nothing removed");
        return;
    }
    // What other parts downloaded with the scenario (the map's tiles) goes with it.
    for (const auto& part : DownloadParts::Of(GetWorld())) part->Uninstall(GetWorld(), ScenarioId);
    const std::filesystem::path folder = data / std::to_string(ScenarioId);
    std::error_code ec;
    // symlink_status looks at the entry itself, so even a link whose target is missing counts as
    // present and is removed. A folder that is not there ends the method without a log line.
    const auto status = std::filesystem::symlink_status(folder, ec);
    if (ec || !std::filesystem::exists(status)) return;
    // remove_all never follows links: a link in the folder goes, what it points to stays.
    const auto removed = std::filesystem::remove_all(folder, ec);
    if (ec)
        Engine::Log::Error("[UninstalScenario] could not remove " + folder.string() + ": " + ec.message());
    else
        Engine::Log::Info("[UninstalScenario] removed " + folder.string() + " (" + std::to_string(removed) + " entries)");
}

}  // namespace Rovanter
