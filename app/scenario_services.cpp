#include "app/scenario_services.h"

#include "engine/platform/platform_services.h"
#include "inventory/initialize_inventory.h"
#include "progress/initialize_stage_map.h"

namespace Rovanter::App {

ScenarioServices::ScenarioServices(Engine::World& world) : world_(world) {
    world.SetService<IScenarioProgressContext>(this);
    world.SetService<TemplateSource>(this);
    world.SetService<EndOfStartUp>(&steps_);
    ScenarioEvents::Of(world);
    steps_.whenInitialised.push_back([this](ScenarioDataBase& db) { ConnectScenarioEvents(db); });
    steps_.whenContentReady.push_back([this](ScenarioDataBase& db) { InitializeRecords(db); });
    steps_.whenDestroyed.push_back([this](ScenarioDataBase&) { DisconnectScenarioEvents(); });
}

ScenarioServices::~ScenarioServices() {
    DisconnectScenarioEvents();
    world_.RemoveService<EndOfStartUp>(&steps_);
    world_.RemoveService<TemplateSource>(this);
    world_.RemoveService<IScenarioProgressContext>(this);
}

void ScenarioServices::ConnectScenarioEvents(ScenarioDataBase& db) {
    DisconnectScenarioEvents();
    Engine::Ref<ScenarioDataBase> self(db);
    ScenarioEvents& events = ScenarioEvents::Of(world_);
    succeededListener_ = events.OnSceneSucceeded.Add([self] {
        if (self) self->OnSceneSucceeded();
    });
    failedListener_ = events.OnSceneFailed.Add([self] {
        if (self) self->OnSceneFailed();
    });
}

void ScenarioServices::DisconnectScenarioEvents() {
    if (ScenarioEvents* events = world_.GetService<ScenarioEvents>()) {
        events->OnSceneSucceeded.Remove(succeededListener_);
        events->OnSceneFailed.Remove(failedListener_);
    }
    succeededListener_ = failedListener_ = 0;
}

void ScenarioServices::InitializeRecords(ScenarioDataBase& db) {
    if (stageMap) stageMap->Initialized = false;
    Scenario* scenario = db.CurrentScenario();
    if (!scenario || !inventory || !stageMap) return;
    Orvik::Inventory::InitializeInventory(*inventory, *scenario, db.Content().CategoryItemSprite,
                                          [](const Loot& loot) { return loot.texture; });
    InitializeStageMap(*stageMap, *scenario, sceneHistory);
    if (money) money->Load();
}

bool ScenarioServices::HasScenario() const {
    const ScenarioDataBase* db = Database();
    return db && db->scenario();
}

int32_t ScenarioServices::ScenarioId() const {
    const ScenarioDataBase* db = Database();
    return db ? db->scenarioId : 0;
}

std::string ScenarioServices::ScenarioName() const {
    const ScenarioDataBase* db = Database();
    return db && db->scenario() && db->scenario()->name ? *db->scenario()->name : std::string();
}

// The application's folder, with or without a scenario running.
std::filesystem::path ScenarioServices::PersistentDataFolder() const {
    return Engine::PlatformServices::Of(world_).persistentData->Path();
}

void ScenarioServices::DestroyDataBase() {
    if (ScenarioDataBase* db = Database()) db->DestroyScenarioDataBase();
}

void ScenarioServices::GoToMapScene() {
    if (ScenarioDataBase* db = Database()) db->GoToMapScene();
}

const Scene* ScenarioServices::CurrentScene() const {
    const ScenarioDataBase* db = Database();
    return db ? db->CurrentScene() : nullptr;
}

Engine::SpritePtr ScenarioServices::ScenarioDropdownSprite() const {
    const ScenarioDataBase* db = Database();
    return db ? db->Content().DropdownSprite : nullptr;
}

const std::map<std::string, Engine::SpritePtr>* ScenarioServices::TemplateSprites() const {
    const ScenarioDataBase* db = Database();
    return db ? db->TemplateSprites() : nullptr;
}

const std::map<std::string, std::string>* ScenarioServices::TemplateTexts() const {
    const ScenarioDataBase* db = Database();
    return db ? db->TemplateTexts() : nullptr;
}

const CommonAssetList* ScenarioServices::TemplateCommonAssets() const {
    const ScenarioDataBase* db = Database();
    return db ? &db->templateCommonAssetList() : nullptr;
}

}  // namespace Rovanter::App
