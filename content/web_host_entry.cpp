// The entry points a hosting web page calls instead of the platform requests.
#include "content/document_log.h"
#include "content/scenario_database.h"
#include "engine/core/log.h"

namespace Rovanter {

using Engine::Log::Info;

void ScenarioDataBase::InitScenarioWithWebGL(const std::string& scenarioJson) {
    Info("Load scenario");
    auto mapped = Scenario::CreateFromJSON(scenarioJson);
    running_.current = mapped ? std::make_shared<Scenario>(std::move(*mapped)) : nullptr;
    // The end of start-up saves and maps `scenario`; a hosted player must have it as well.
    running_.scenario = running_.current;
    LogDocument("", scenarioJson);
    const Stage* first = running_.current ? running_.current->Item(1) : nullptr;
    const Scene* scene = first ? first->Item(1) : nullptr;
    Info(scene ? scene->name.value_or("") : std::string());
}

void ScenarioDataBase::InitCommonAssetsWithWebGL(const std::string& commonAssetsJson) {
    Info("Load commonAssets");
    if (auto list = CommonAssetList::CreateFromJSON("{\"values\":" + commonAssetsJson + "}"))
        content_._commonAssetList = *list;
    LogDocument("", commonAssetsJson);
}

void ScenarioDataBase::InitLootWithWebGL(const std::string& lootJson) {
    Info("Load commonAssets");
    if (auto list = LootList::CreateFromJSON("{\"values\":" + lootJson + "}")) content_._lootList = *list;
    LogDocument("", lootJson);
}

void ScenarioDataBase::ParseDataWithWebGL() {
    Info("Parse data");
    StartRoutine(downloader_->ParseAllAssets());
}

}  // namespace Rovanter
