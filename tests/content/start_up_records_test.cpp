// What the end of start-up hands to the rest of the player: the template pictures and texts by
// key, the inventory and stage progress built from the scenario, the first scene's settings in
// the scene templates, all read through the world's scenario services.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/factory.h"
#include "inventory/inventory.h"
#include "minigames/framework/mini_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_assets_references.h"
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

    EXPECT_EQ(TemplateSource::Current(), &run.services);
    EXPECT_EQ(Rovanter::IScenarioProgressContext::Current(), &run.services);
    const auto* sprites = run.db->TemplateSprites();
    ASSERT_NE(sprites, nullptr);
    ASSERT_TRUE(sprites->count("tpl-win"));
    EXPECT_EQ(sprites->at("tpl-win")->texture->Width(), 8) << "decoded from the downloaded file";
    ASSERT_NE(run.db->TemplateTexts(), nullptr);
    EXPECT_EQ(run.db->TemplateTexts()->at("tpl-caption"), "Well done");
    EXPECT_TRUE(run.h.log().Contains(Engine::LogLevel::Info, "Add(sprite): tpl-win"));

    // Every loot of the scenes has its inventory item; the stage map has its stages.
    EXPECT_TRUE(run.services.inventory->CategoryExist("Stones"));
    ASSERT_TRUE(run.services.stageMap->Stages);
    EXPECT_FALSE(run.services.stageMap->Stages->empty());
    for (const auto& stage : run.db->CurrentScenario()->stages)
        for (const auto& scene : stage.scenes)
            for (const auto& loot : scene.lootList) EXPECT_TRUE(loot.inventoryItem) << loot.key.value_or("");

    // Saving goes to P/<id>/<scenario name>_Money.
    run.services.money->ChangeMoneyValue(7);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / std::to_string(kTreeScenarioId) / "Tour_Money"));

    // A second start from the cache hands over the same.
    run.db->DestroyScenarioDataBase();
    run.h.Frames(1);
    EXPECT_EQ(run.services.TemplateSprites(), nullptr) << "a destroyed database is no one's source";
    EXPECT_EQ(run.services.CurrentTemplateScene(), nullptr);
    StartupWorld again(server.Base(), data.Path());
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.Running());
    EXPECT_TRUE(again.db->IsUpToDate());
    ASSERT_NE(again.db->TemplateSprites(), nullptr);
    EXPECT_TRUE(again.db->TemplateSprites()->count("tpl-win"));
    EXPECT_EQ(again.services.money->MoneyValue, 7) << "the balance is read back";
}

class PlainGame : public Engine::Cloneable<PlainGame, Orvik::MiniGames::MiniGame> {};

void Replace(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The scene of the lowest order of the first stage is the current scene once start-up ends, and
// a template built then shows that scene's own settings. In the document below the quiz comes
// second but has order 1.
TEST(StartUpRecords, TheFirstSceneByOrderSetsTheTemplatesTimerAndPassButton) {
    struct Case {
        std::string settings;
        int delay;
        bool timerShown, passShown;
    };
    for (const Case& c : {Case{R"("timer":45,"autoStart":true,"isSkippable":true,)", 45, true, true},
                          Case{R"("timer":0,"isSkippable":false,)", -1, false, false}}) {
        ScenarioServer server;
        auto tree = ScenarioTree();
        std::string& scenario = tree.at("/api/scenario/" + std::to_string(kTreeScenarioId));
        Replace(scenario, R"("name":"Cards","order":1,)", R"("name":"Cards","order":2,"timer":9,"isSkippable":true,)");
        Replace(scenario, R"("name":"Quiz","order":2,)", R"("name":"Quiz","order":1,)" + c.settings);
        for (const auto& [path, body] : tree) server.Put(path, body);
        TempDir data;
        StartupWorld run(server.Base(), data.Path());
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Running()) << run.db->StartupStopReason();
        ASSERT_NE(run.db->CurrentScene(), nullptr);
        EXPECT_EQ(run.db->CurrentScene()->key, "s2") << c.settings;
        EXPECT_EQ(run.db->Running().CurrentStage()->key, "st1");

        Orvik::MiniGames::SceneTemplate parts;
        run.h.world().RegisterScene({"Game", "", [&](Engine::Scene& s) {
                                         Engine::Canvas& canvas = Engine::UI::CreateCanvas(s, "Canvas");
                                         auto& game = canvas.GetGameObject().AddComponent<PlainGame>();
                                         parts = Orvik::MiniGames::BuildSceneTemplate(canvas.GetGameObject(), game);
                                     }});
        ASSERT_TRUE(run.h.world().LoadSceneNow("Game"));
        run.h.Frames(1);
        ASSERT_TRUE(parts.timer && parts.references);
        if (c.delay >= 0) {
            EXPECT_EQ(parts.timer->delay, c.delay);
        }
        EXPECT_EQ(parts.timer->AutoStartTimer, c.timerShown);
        ASSERT_TRUE(parts.timer->timerBackground);
        EXPECT_EQ(parts.timer->timerBackground->ActiveSelf(), c.timerShown) << c.settings;
        ASSERT_TRUE(parts.references->PassButton);
        EXPECT_EQ(parts.references->PassButton->ActiveSelf(), c.passShown) << c.settings;
    }
}

}  // namespace
