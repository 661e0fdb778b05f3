// The entry points a hosting web page calls instead of the platform requests.
#include "content/scenario_database.h"
#include "engine/core/log.h"

namespace Rovanter {

using Engine::Log::Info;

void ScenarioDataBase::InitScenarioWithWebGL(const std::string& scenarioJson) {
    Info("Load scenario");
    auto mapped = Scenario::CreateFromJSON(scenarioJson);
    _currentScenario = mapped ? std::make_shared<Scenario>(std::move(*mapped)) : nullptr;
    // The end of start-up saves and maps `scenario`; a hosted player must have it as well.
    _scenario = _currentScenario;
    Info(scenarioJson);
    const Stage* first = _currentScenario ? _currentScenario->Item(1) : nullptr;
    const Scene* scene = first ? first->Item(1) : nullptr;
    Info(scene ? scene->name.value_or("") : std::string());
}

void ScenarioDataBase::InitCommonAssetsWithWebGL(const std::string& commonAssetsJson) {
    Info("Load commonAssets");
    if (auto list = CommonAssetList::CreateFromJSON("{\"values\":" + commonAssetsJson + "}"))
        _commonAssetList = *list;
    Info(commonAssetsJson);
}

void ScenarioDataBase::InitLootWithWebGL(const std::string& lootJson) {
    Info("Load commonAssets");
    if (auto list = LootList::CreateFromJSON("{\"values\":" + lootJson + "}")) _lootList = *list;
    Info(lootJson);
}

void ScenarioDataBase::ParseDataWithWebGL() {
    Info("Parse data");
    StartRoutine(ParseAllAssets());
}

}  // namespace Rovanter
