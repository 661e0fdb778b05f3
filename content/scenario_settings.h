// What the menu, the tools and the tests set on the scenario database before StartInit: the
// platform, the access header, the scenario, the developer options, the loading bar, the
// notice and its texts, and where the template asset keys come from. The database's parts read
// them; nothing here changes while start-up runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/bar_loader.h"
#include "content/start_up_views.h"
#include "engine/core/component.h"

namespace Rovanter {

struct ScenarioDataBaseSettings {
    std::string jsonPlatformUrl;
    std::string jsonScenariosURL() const { return jsonPlatformUrl + "/api/scenario/"; }
    std::string lastUpdateURL() const { return jsonPlatformUrl + "/api/date/scenario/"; }
    std::string jsonCommonAssetsURL() const { return jsonPlatformUrl + "/api/common-assets/"; }
    std::string jsonLootURL() const { return jsonPlatformUrl + "/api/loots/"; }
    std::string authorization;
    int32_t scenarioId = 0;
    std::string ScenarioIdWithoutLanguage;
    bool ForceUpdateJson = false;
    bool ParseFromFile = false;
    bool arAvailable = false;

    Engine::Ref<BarLoader> barLoader;
    // A component that is an IInfoPopup.
    Engine::Ref<Engine::Component> InfoPopup;
    std::string TextTitleInternetRequired, TextInternetRequired;
    std::string TextTitleNetworkError, TextNetworkError;

    // A component that is an ITemplateAssetKeys; without one, templateAssetsKeys.
    Engine::Ref<Engine::Component> TemplateInitializer;
    std::vector<std::string> templateAssetsKeys;
    std::vector<std::string> TemplateAssetsKeys() const {
        if (auto* keys = dynamic_cast<const ITemplateAssetKeys*>(TemplateInitializer.Get()))
            return keys->GetAllTemplatesAssetsKeys();
        return templateAssetsKeys;
    }
    void ShowInfoPopup(const std::string& title, const std::string& text) const {
        if (auto* popup = dynamic_cast<IInfoPopup*>(InfoPopup.Get())) popup->DisplayInfoPopup(title, text);
    }
};

}  // namespace Rovanter
