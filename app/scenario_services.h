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
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "content/end_of_start_up.h"
#include "content/scenario_database.h"
#include "engine/core/world.h"
#include "inventory/inventory.h"
#include "inventory/money.h"
#include "minigames/framework/template_initializer.h"
#include "progress/scenario_events.h"
#include "progress/scenario_progress_context.h"
#include "progress/scene_history.h"
#include "progress/stage_map.h"

namespace Rovanter::App {

class ScenarioServices final : public IScenarioProgressContext, public TemplateSource {
  public:
    explicit ScenarioServices(Engine::World& world);
    ~ScenarioServices() override;
    ScenarioServices(const ScenarioServices&) = delete;
    ScenarioServices& operator=(const ScenarioServices&) = delete;

    // The shared records (the app may give its own before start-up).
    std::shared_ptr<StageMap> stageMap = std::make_shared<StageMap>();
    std::shared_ptr<SceneHistory> sceneHistory = std::make_shared<SceneHistory>();
    std::shared_ptr<::Money> money = std::make_shared<::Money>();
    std::shared_ptr<Orvik::Inventory::Inventory> inventory = std::make_shared<Orvik::Inventory::Inventory>();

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
    const Scene* CurrentTemplateScene() override { return CurrentScene(); }
    const CommonAssetList* TemplateCommonAssets() const override;
    std::shared_ptr<Orvik::Inventory::Inventory> SharedInventory() const override { return inventory; }
    std::shared_ptr<::Money> SharedMoney() const override { return money; }
    std::shared_ptr<SceneHistory> SharedSceneHistory() const override { return sceneHistory; }

  private:
    void ConnectScenarioEvents(ScenarioDataBase& db);
    void DisconnectScenarioEvents();
    void InitializeRecords(ScenarioDataBase& db);

    Engine::World& world_;
    EndOfStartUp steps_;
    ScenarioEventList::Id succeededListener_ = 0, failedListener_ = 0;
};

}  // namespace Rovanter::App
