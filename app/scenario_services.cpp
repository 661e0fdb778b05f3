/*
 * Joins a world to the scenario running in it. The constructor publishes the object and its
 * records as world services, then fills two sets of callbacks: start-up steps that prepare and
 * drop the records with the scenario database, and flow hooks that act while scenes follow one
 * another. A launched scene passes through orientation, the stage record and the updater before
 * listeners such as the presenter hear of it. The remaining methods read the current database and
 * return a neutral value when there is none, so they can be called between scenarios.
 */
#include "app/scenario_services.h"

#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "inventory/initialize_inventory.h"
#include "progress/initialize_stage_map.h"
#include "ui/orientation_controller.h"

namespace Rovanter::App {

// Builds one row per registered game type, with its scene path derived from the type: a type
// "Quiz" gives "Scenes/Quiz.scene".
std::vector<SceneType> SceneTypesOf(const GameRegistry& games) {
    std::vector<SceneType> rows;
    for (const SceneTypeInfo& info : games.SceneTypes())
        rows.push_back({info.type, "Scenes/" + info.type + ".scene", info.arOnly});
    return rows;
}

// The type depends on mapBased alone; the registry only decides the path. With mapBased true and
// "LocalizedMap" registered, the path is "Scenes/LocalizedMap.scene"; without a registry or that
// entry it is kStageMapScenePath, and the type is still "LocalizedMap".
SceneType MapSceneType(bool mapBased, const GameRegistry* games) {
    std::string type = mapBased ? "LocalizedMap" : "NotLocalizedMap";
    std::string path = games && games->Find(type) ? "Scenes/" + type + ".scene" : std::string(kStageMapScenePath);
    return {std::move(type), std::move(path), false};
}

// The world receives raw pointers and the callbacks capture this, so the object has to stay at one
// address until its destructor withdraws the services.
ScenarioServices::ScenarioServices(Engine::World& world, const GameRegistry* games) : world_(world), games_(games) {
    world.SetService<IScenarioProgressContext>(this);
    world.SetService<TemplateSource>(this);
    world.SetService<EndOfStartUp>(&steps_);
    world.SetService<FlowHooks>(&hooks_);
    world.SetService<ScenarioServices>(this);
    world.SetService<StageMap>(stageMap.get());  // the map scenes read the stage statuses here
    ScenarioEvents::Of(world);
    hooks_.goToFirstStage = [this] { GoToFirstStage(); };
    hooks_.resumeAt = [this] { return ResumeAt(); };
    hooks_.setCurrentStageSolved = [this] {
        if (stageMap) stageMap->SetCurrentStageSolved();
    };
    hooks_.launchScene = [this](const Scene& scene, const Scenario& scenario) { LaunchScene(scene, scenario); };
    hooks_.showProblem = [this](const std::string& message) {
        // Kept in the list even when no listener is set; the list is emptied when the next
        // database is initialised.
        problems_.push_back(message);
        if (onProblem) onProblem(message);
    };
    hooks_.scenePassed = [this](const Scene& scene, bool ar) {
        if (onScenePassed) onScenePassed(scene, ar);
    };
    hooks_.sceneRefused = [this](const Scene& scene, const std::string& why) {
        if (onSceneRefused) onSceneRefused(scene, why);
    };
    // The screen turns before the scene is built, so that it lays out once in its shape; the
    // loaded scene's canvases are scaled for it when it is launched.
    hooks_.sceneLoading = [this](const Scene&, const SceneType& row) {
        world_.screen.SetOrientation(OrientationForSceneType(row.type));
    };
    hooks_.prepareArPopups = [this](const std::string& title, const std::string& install, const std::string& unsupported) {
        if (onArPopups) {
            onArPopups(title, install, unsupported);
            return;
        }
        // With nobody to show the popup, the refusal is given at once, the same answer the
        // presenter sends when its notice is closed.
        if (ScenarioDataBase* db = Database()) db->Flow().UserDeniedArInstallation();
    };
    hooks_.scenarioEnded = [this] {
        // Played to its end: a new start plays it again from its first scene.
        if (stageMap) stageMap->SetCurrentStageSolved();
        if (onScenarioEnded) onScenarioEnded();
    };
    steps_.whenInitialised.push_back([this](ScenarioDataBase& db) {
        problems_.clear();
        // Rows the database already has are kept; the registry fills the list only when it is
        // empty.
        if (db.sceneTypes.empty() && games_) db.sceneTypes = SceneTypesOf(*games_);
        db.sceneMapType = MapSceneType(db.CurrentScenario() && db.CurrentScenario()->isMapBased, games_);
        ConnectScenarioEvents(db);
    });
    steps_.whenContentReady.push_back([this](ScenarioDataBase& db) {
        // World time, not wall time: the end screen subtracts it from the current world time to
        // get the seconds played.
        startedAt_ = world_.time.time;
        InitializeRecords(db);
    });
    steps_.whenDestroyed.push_back([this](ScenarioDataBase&) {
        DisconnectScenarioEvents();
        // The records outlive the database but not its scenario: their pictures (loot, category,
        // stage marks) are let go with it, and the next start builds them again from its files.
        if (inventory) *inventory = Orvik::Inventory::Inventory();
        // The object is emptied in place rather than replaced, so the pointer registered as the
        // StageMap service stays valid.
        if (stageMap) *stageMap = StageMap();
    });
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
    // Dropping the previous listeners first keeps a single pair connected; otherwise a second
    // start would have one win handled twice.
    DisconnectScenarioEvents();
    // The listeners hold a Ref and test it on each event, so an event that arrives after the
    // database is gone does nothing.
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
    // Clearing the ids keeps a later call from removing the same listeners again.
    succeededListener_ = failedListener_ = 0;
}

void ScenarioServices::InitializeRecords(ScenarioDataBase& db) {
    if (stageMap) stageMap->Initialized = false;
    // Registered again because the stageMap pointer may have been changed since the constructor
    // ran.
    world_.SetService<StageMap>(stageMap.get());
    Scenario* scenario = db.CurrentScenario();
    // Stage map, inventory and money are filled together or not at all: money is loaded only past
    // this check.
    if (!scenario || !inventory || !stageMap) return;
    Orvik::Inventory::InitializeInventory(*inventory, *scenario, db.Content().CategoryItemSprite,
                                          [](const Loot& loot) { return loot.texture; });
    InitializeStageMap(*stageMap, *scenario, sceneHistory);
    if (money) money->Load();
}

namespace {

bool Visited(StageStatus status) {
    return status == StageStatus::CurrentlyVisitedNotSolvedYet || status == StageStatus::CurrentlyVisitesAlreadySolved;
}

}  // namespace

// Gives three distinct answers. Stages Solved, CurrentlyVisitedNotSolvedYet, Locked return the
// second one's SceneToLoad. Solved, Locked in a map-based scenario return an empty string, which
// is not the same as nullopt. The same pair without a map, or stages never played, return nullopt.
std::optional<std::string> ScenarioServices::ResumeAt() const {
    if (!stageMap || !stageMap->Stages) return std::nullopt;
    bool played = false;
    for (const auto& entry : *stageMap->Stages) {
        if (!entry) continue;
        if (Visited(entry->Status)) return entry->SceneToLoad;
        played = played || entry->Status == StageStatus::Solved;
    }
    const ScenarioDataBase* db = Database();
    if (played && db && db->CurrentScenario() && db->CurrentScenario()->isMapBased) return std::string();
    return std::nullopt;
}

// Without a map nothing enters a stage but the scenes' keys: the record follows the scene
// played, so that a scenario left in its second stage resumes there. Leaving a stage for the
// next one's scene closes it.
void ScenarioServices::FollowStage() {
    ScenarioDataBase* db = Database();
    if (!db || !stageMap || !stageMap->Stages || db->Running().OnMap()) return;
    const Scenario* scenario = db->CurrentScenario();
    const Stage* stage = db->Running().CurrentStage();
    if (!scenario || scenario->isMapBased || !stage) return;
    const std::string name = stage->name.value_or("");
    for (const auto& entry : *stageMap->Stages) {
        // Stages are matched by name. An entry already visited is passed over, so further scenes
        // of the same stage leave the record as it is.
        if (!entry || entry->Name != name || Visited(entry->Status)) continue;
        // The order matters: the stage being left is closed while it is still the current one,
        // then the new stage is entered. Going from the first stage to a locked second one solves
        // the first, makes the second the next to solve, then visits it.
        stageMap->SetCurrentStageSolved();
        if (entry->Status == StageStatus::Locked) stageMap->SetAsNextStageToSolve(*entry);
        stageMap->GoToStage(*entry);
        return;
    }
}

void ScenarioServices::GoToFirstStage() {
    if (stageMap && stageMap->Stages && !stageMap->Stages->empty() && stageMap->Stages->front())
        stageMap->GoToStage(*stageMap->Stages->front());
}

// The configurator of the loaded scene fills its game from the record; the map and scenes of
// types that configure nothing get the same call (their history items still apply).
void ScenarioServices::LaunchScene(const Scene& scene, const Scenario& scenario) {
    Engine::Scene* loaded = world_.ActiveScene();
    if (loaded) OrientSceneOfType(*loaded, scene.type.value_or(""));
    // Runs before the updater, so the stage record has moved on even when the scene is then
    // refused.
    FollowStage();
    ScenarioUpdater* updater = ScenarioUpdater::Instance(world_);
    if (updater == nullptr) return;
    updater->games = games_;
    // Searched for only when the updater has no game yet, so one already set is kept.
    if (!updater->game) updater->game = world_.FindObjectOfType<Orvik::MiniGames::MiniGame>(true);
    updater->LaunchScene(scene, scenario);
    // The flow moves on at once; the next scene replaces this one at the end of the frame.
    if (updater->Refused()) {
        if (ScenarioDataBase* db = Database()) db->Flow().SceneRefused(*updater->Refusal());
        // A refused scene gets no in-scene menu and is not reported as launched; the rehearsal
        // counts it as refused instead.
        return;
    }
    // The presenter goes first, so the menu is in place when launch listeners run. Without an
    // active scene the presenter is skipped, but the launch is still reported.
    if (presentScene && loaded) presentScene(scene, *loaded);
    if (onSceneLaunched) onSceneLaunched(scene);
}

// Counts distinct entries, not quantities: one item owned three times and another owned once give
// 2.
int ScenarioServices::ItemsOwned() const { return static_cast<int>(OwnedItems().size()); }

std::vector<std::shared_ptr<Orvik::Inventory::InventoryItemInfos>> ScenarioServices::OwnedItems() const {
    std::vector<std::shared_ptr<Orvik::Inventory::InventoryItemInfos>> owned;
    // The quantities owned are kept on the item-info copies (what the inventory saves).
    if (inventory)
        for (const auto& infos : inventory->ListOfItemInfos.ListOfInfos)
            if (infos)
                for (const auto& copy : infos->ListOfItems)
                    if (copy && copy->ItemQuantity > 0) owned.push_back(copy);
    return owned;
}

// Each record is optional, and one that is missing is skipped.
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
    // 0 stands for no database.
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

// Does nothing without a database, so the way back to the menu can call it in either case.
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

// Null without a database. The map is reached through the database, so callers should ask again
// rather than keep the pointer across scenarios.
const std::map<std::string, Engine::SpritePtr>* ScenarioServices::TemplateSprites() const {
    const ScenarioDataBase* db = Database();
    return db ? db->TemplateSprites() : nullptr;
}

const std::map<std::string, std::string>* ScenarioServices::TemplateTexts() const {
    const ScenarioDataBase* db = Database();
    return db ? db->TemplateTexts() : nullptr;
}

std::string ScenarioServices::ScenarioLanguage() const {
    const ScenarioDataBase* db = Database();
    const Scenario* scenario = db ? db->scenario() : nullptr;
    // A scenario that declares no language counts as "fr"; an empty string means there is no
    // scenario at all.
    return scenario ? scenario->language.value_or("fr") : std::string();
}

const CommonAssetList* ScenarioServices::TemplateCommonAssets() const {
    const ScenarioDataBase* db = Database();
    return db ? &db->templateCommonAssetList() : nullptr;
}

}  // namespace Rovanter::App
