// The player's composition of a scenario onto a world: the shared records that outlive scene
// loads (stage map, scene history, money, inventory), the world services that progress records,
// templates and games read (the progress context, the template source, the scenario events),
// and what the end of start-up does above the content (the scenario events connected to the
// database's navigation, then the inventory, the stage progress record and the balance).
// Install one per world before the scenario database starts; it must outlive the world's
// scenes. The database itself is still the world's singleton: a new one (after the menu
// destroyed the old) is served the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/end_of_start_up.h"
#include "content/scenario_flow.h"
#include "content/scenario_database.h"
#include "engine/core/world.h"
#include "inventory/inventory.h"
#include "inventory/money.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/template_initializer.h"
#include "progress/scenario_events.h"
#include "progress/scenario_progress_context.h"
#include "progress/scene_history.h"
#include "progress/stage_map.h"

namespace Rovanter::App {

// The engine scene the flow shows between stages (the built-in map until the map views come).
inline constexpr std::string_view kStageMapScenePath = "Scenes/StageMap.scene";

// The scene-type table of the flow: one row per scene type of `games`, in registration order,
// at the path the registry registers its engine scene under; AR-only games' rows are flagged.
std::vector<SceneType> SceneTypesOf(const GameRegistry& games);
// The map row: the in-memory map scene's type, played by the registry's scene of that type
// when `games` has one, otherwise by the built-in stage map scene.
SceneType MapSceneType(bool mapBased, const GameRegistry* games = nullptr);

class ScenarioServices final : public IScenarioProgressContext, public TemplateSource {
  public:
    // `games`: the scene types the flow can play (none: every scene is passed).
    explicit ScenarioServices(Engine::World& world, const GameRegistry* games = nullptr);
    ~ScenarioServices() override;
    ScenarioServices(const ScenarioServices&) = delete;
    ScenarioServices& operator=(const ScenarioServices&) = delete;

    // The shared records (the app may give its own before start-up).
    std::shared_ptr<StageMap> stageMap = std::make_shared<StageMap>();
    std::shared_ptr<SceneHistory> sceneHistory = std::make_shared<SceneHistory>();
    std::shared_ptr<::Money> money = std::make_shared<::Money>();
    std::shared_ptr<Orvik::Inventory::Inventory> inventory = std::make_shared<Orvik::Inventory::Inventory>();

    // Told when a scenario without a map has been played to its end, and when the scenario's
    // document sends the flow somewhere it cannot go (the message is the player's).
    std::function<void()> onScenarioEnded;
    std::function<void(const std::string&)> onProblem;
    // A scene configured after its engine scene loaded, and one passed without being played.
    std::function<void(const Scene&)> onSceneLaunched;
    std::function<void(const Scene&, bool ar)> onScenePassed;
    // A scene its configuration refused: the flow passes it (neither launched nor presented).
    std::function<void(const Scene&, const std::string& why)> onSceneRefused;
    // The views over a configured scene (in-scene menu, notices): called with the record and
    // the engine scene once the scene has its orientation and its game its configuration.
    std::function<void(const Scene&, Engine::Scene&)> presentScene;
    // The AR popups' texts, when the scenario needs AR: the answer goes to the flow
    // (UserDeniedArInstallation). None: the installation is denied at once (no AR here).
    std::function<void(const std::string& title, const std::string& install, const std::string& unsupported)> onArPopups;
    // Inventory items the player owns, and their records (category order).
    int ItemsOwned() const;
    std::vector<std::shared_ptr<Orvik::Inventory::InventoryItemInfos>> OwnedItems() const;
    // Game time at which the running scenario's records were made (its first scene follows).
    double StartedAt() const { return startedAt_; }
    // The problems shown since the scenario started, oldest first.
    const std::vector<std::string>& Problems() const { return problems_; }

    // Clears the scene history, the inventory and the balance; the stage statuses stay.
    void ResetScenario();

    // The running database of this world, never made here; none before the menu starts one.
    ScenarioDataBase* Database() const { return ScenarioDataBase::Find(world_); }

    // IScenarioProgressContext
    bool HasScenario() const override;
    int32_t ScenarioId() const override;
    std::string ScenarioName() const override;
    std::filesystem::path PersistentDataFolder() const override;
    void DestroyDataBase() override;
    void GoToMapScene() override;
    const Scene* CurrentScene() const override;
    Engine::SpritePtr ScenarioDropdownSprite() const override;

    // TemplateSource
    const std::map<std::string, Engine::SpritePtr>* TemplateSprites() const override;
    const std::map<std::string, std::string>* TemplateTexts() const override;
    std::string ScenarioLanguage() const override;
    const Scene* CurrentTemplateScene() override { return CurrentScene(); }
    const CommonAssetList* TemplateCommonAssets() const override;
    std::shared_ptr<Orvik::Inventory::Inventory> SharedInventory() const override { return inventory; }
    std::shared_ptr<::Money> SharedMoney() const override { return money; }
    std::shared_ptr<SceneHistory> SharedSceneHistory() const override { return sceneHistory; }

  private:
    void ConnectScenarioEvents(ScenarioDataBase& db);
    void DisconnectScenarioEvents();
    void InitializeRecords(ScenarioDataBase& db);
    void LaunchScene(const Scene& scene, const Scenario& scenario);
    void GoToFirstStage();
    std::optional<std::string> ResumeAt() const;
    void FollowStage();

    Engine::World& world_;
    const GameRegistry* games_ = nullptr;
    EndOfStartUp steps_;
    FlowHooks hooks_;
    std::vector<std::string> problems_;
    double startedAt_ = 0;
    ScenarioEventList::Id succeededListener_ = 0, failedListener_ = 0;
};

}  // namespace Rovanter::App
