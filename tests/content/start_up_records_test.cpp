// What the end of start-up hands to the rest of the player: the template pictures and texts by
// key, the inventory and stage progress built from the scenario, and the database registered as
// the running scenario's source for the progress records and the scene templates.
#include <gtest/gtest.h>

#include <filesystem>

#include "inventory/inventory.h"
#include "minigames/framework/template_initializer.h"
#include "progress/scenario_progress_context.h"
#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;

namespace {

TEST(StartUpRecords, TemplatesProgressAndInventoryReadTheStartedScenario) {
    ScenarioServer server;
    for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
    TempDir data;
    StartupWorld run(server.Base(), data.Path());
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();

    EXPECT_EQ(TemplateSource::Current(), run.db);
    EXPECT_EQ(Rovanter::IScenarioProgressContext::Current(), run.db);
    const auto* sprites = run.db->TemplateSprites();
    ASSERT_NE(sprites, nullptr);
    ASSERT_TRUE(sprites->count("tpl-win"));
    EXPECT_EQ(sprites->at("tpl-win")->texture->Width(), 8) << "decoded from the downloaded file";
    ASSERT_NE(run.db->TemplateTexts(), nullptr);
    EXPECT_EQ(run.db->TemplateTexts()->at("tpl-caption"), "Well done");
    EXPECT_TRUE(run.h.log().Contains(Engine::LogLevel::Info, "Add(sprite): tpl-win"));

    // Every loot of the scenes has its inventory item; the stage map has its stages.
    EXPECT_TRUE(run.db->inventory->CategoryExist("Stones"));
    ASSERT_TRUE(run.db->stageMap->Stages);
    EXPECT_FALSE(run.db->stageMap->Stages->empty());
    for (const auto& stage : run.db->CurrentScenario()->stages)
        for (const auto& scene : stage.scenes)
            for (const auto& loot : scene.lootList) EXPECT_TRUE(loot.inventoryItem) << loot.key.value_or("");

    // Saving goes to P/<id>/<scenario name>_Money.
    run.db->money->ChangeMoneyValue(7);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / std::to_string(kTreeScenarioId) / "Tour_Money"));

    // A second start from the cache hands over the same.
    run.db->DestroyScenarioDataBase();
    run.h.Frames(1);
    EXPECT_EQ(TemplateSource::Current(), nullptr) << "a destroyed database is no one's source";
    StartupWorld again(server.Base(), data.Path());
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.Running());
    EXPECT_TRUE(again.db->IsUpToDate());
    ASSERT_NE(again.db->TemplateSprites(), nullptr);
    EXPECT_TRUE(again.db->TemplateSprites()->count("tpl-win"));
    EXPECT_EQ(again.db->money->MoneyValue, 7) << "the balance is read back";
}

}  // namespace
