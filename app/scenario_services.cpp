#include "app/scenario_services.h"

#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "inventory/initialize_inventory.h"
#include "progress/initialize_stage_map.h"

namespace Rovanter::App {

std::vector<SceneType> SceneTypesOf(const GameRegistry& games) {
    std::vector<SceneType> rows;
    for (const SceneTypeInfo& info : games.SceneTypes())
        rows.push_back({info.type, "Scenes/" + info.type + ".scene", info.arOnly});
    return rows;
}

SceneType MapSceneType(bool mapBased, const GameRegistry* games) {
    std::string type = mapBased ? "LocalizedMap" : "NotLocalizedMap";
    std::string path = games && games->Find(type) ? "Scenes/" + type + ".scene" : std::string(kStageMapScenePath);
    return {std::move(type), std::move(path), false};
}

ScenarioServices::ScenarioServices(Engine::World& world, const GameRegistry* games) : world_(world), games_(games) {
    world.SetService<IScenarioProgressContext>(this);
    world.SetService<TemplateSource>(this);
    world.SetService<EndOfStartUp>(&steps_);
    world.SetService<FlowHooks>(&hooks_);
    world.SetService<ScenarioServices>(this);
    world.SetService<StageMap>(stageMap.get());  // the map scenes read the stage statuses here
    ScenarioEvents::Of(world);
    hooks_.goToFirstStage = [this] { GoToFirstStage(); };
    hooks_.setCurrentStageSolved = [this] {
        if (stageMap) stageMap->SetCurrentStageSolved();
    };
    hooks_.launchScene = [this](const Scene& scene, const Scenario& scenario) { LaunchScene(scene, scenario); };
    hooks_.showProblem = [this](const std::string& message) {
        problems_.push_back(message);
        if (onProblem) onProblem(message);
    };
    hooks_.scenePassed = [this](const Scene& scene, bool ar) {
        if (onScenePassed) onScenePassed(scene, ar);
    };
    hooks_.scenarioEnded = [this] {
        if (onScenarioEnded) onScenarioEnded();
    };
    steps_.whenInitialised.push_back([this](ScenarioDataBase& db) {
        problems_.clear();
        if (db.sceneTypes.empty() && games_) db.sceneTypes = SceneTypesOf(*games_);
        db.sceneMapType = MapSceneType(db.CurrentScenario() && db.CurrentScenario()->isMapBased, games_);
        ConnectScenarioEvents(db);
    });
    steps_.whenContentReady.push_back([this](ScenarioDataBase& db) { InitializeRecords(db); });
    steps_.whenDestroyed.push_back([this](ScenarioDataBase&) { DisconnectScenarioEvents(); });
}

ScenarioServices::~ScenarioServices() {
    DisconnectScenarioEvents();
    world_.RemoveService<ScenarioServices>(this);
    world_.RemoveService<StageMap>(stageMap.get());
    world_.RemoveService<FlowHooks>(&hooks_);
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
    world_.SetService<StageMap>(stageMap.get());
    Scenario* scenario = db.CurrentScenario();
    if (!scenario || !inventory || !stageMap) return;
    Orvik::Inventory::InitializeInventory(*inventory, *scenario, db.Content().CategoryItemSprite,
                                          [](const Loot& loot) { return loot.texture; });
    InitializeStageMap(*stageMap, *scenario, sceneHistory);
    if (money) money->Load();
}

void ScenarioServices::GoToFirstStage() {
    if (stageMap && stageMap->Stages && !stageMap->Stages->empty() && stageMap->Stages->front())
        stageMap->GoToStage(*stageMap->Stages->front());
}

// The configurator of the loaded scene fills its game from the record; the map and scenes of
// types that configure nothing get the same call (their history items still apply).
void ScenarioServices::LaunchScene(const Scene& scene, const Scenario& scenario) {
    ScenarioUpdater* updater = ScenarioUpdater::Instance(world_);
    if (updater == nullptr) return;
    updater->games = games_;
    if (!updater->game) updater->game = world_.FindObjectOfType<Orvik::MiniGames::MiniGame>(true);
    updater->LaunchScene(scene, scenario);
    if (onSceneLaunched) onSceneLaunched(scene);
}

int ScenarioServices::ItemsOwned() const {
    int owned = 0;
    // The quantities owned are kept on the item-info copies (what the inventory saves).
    if (inventory)
        for (const auto& infos : inventory->ListOfItemInfos.ListOfInfos)
            if (infos)
                for (const auto& copy : infos->ListOfItems)
                    if (copy && copy->ItemQuantity > 0) ++owned;
    return owned;
}

void ScenarioServices::ResetScenario() {
    if (sceneHistory) sceneHistory->ResetHistory();
    if (inventory) inventory->ResetInventory();
    if (money) money->ResetMoney();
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
