// The player's save files against .NET's BinaryFormatter, through the records' own Save and
// Load: what our records write, the formatter reads to the same objects as its own files, and
// what it writes, our records load.
#include <gtest/gtest.h>

#include <filesystem>

#include "inventory/initialize_inventory.h"
#include "inventory/money.h"
#include "inventory/money_manager.h"
#include "interop_harness.h"
#include "progress/initialize_stage_map.h"
#include "progress/scene_history.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace Rovanter;

// Adds a data folder of its own to each test, while dir_ and the formatter's files in it are
// shared by the run. `data` must stay declared before `context`, whose initializer takes its path.
struct SaveFiles : InteropTest::Interop {
    RovanterTest::TempDir data;
    RovanterTest::FakeScenarioContext context{data.Path(), 12, "Tour"};

    // Needs at least one stage, since the scene with the loot goes into stages[0]. Each of the
    // three loots has its own category, so each category list holds a single item.
    static Scenario MakeScenario(int stages) {
        Scenario s;
        s.name = "Tour";
        for (int i = 1; i <= stages; ++i) {
            Stage stage;
            stage.name = "Étape " + std::to_string(i);
            stage.order = i;
            s.stages.push_back(stage);
        }
        Scene scene;
        scene.key = "s1-1";
        scene.order = 1;
        // The first pair gives the list its element type; the bare braces after it are converted
        // to that type.
        for (auto [name, category] : {std::pair{"Clé bleue", "Clés"}, {"Carte", "Cartes"}, {"Boussole", "Outils"}}) {
            Loot loot;
            loot.name = name;
            loot.category = category;
            scene.lootList.push_back(loot);
        }
        s.stages[0].scenes.push_back(scene);
        return s;
    }
    // Puts a formatter file where our record looks for its own. Call it before the record loads.
    void Place(const std::string& monoFile, const std::string& suffix) {
        fs::create_directories(context.File(suffix).parent_path());
        fs::copy_file(dir_ / monoFile, context.File(suffix), fs::copy_options::overwrite_existing);
    }
    // The dump runs from inside dir_, so a relative path to our file would be looked up there. The
    // check for an empty dump keeps two empty outputs from passing as equal.
    void ExpectSameObjects(const fs::path& ours, const std::string& monoFile) {
        std::string expected = Dump(monoFile);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Dump(ours.string()), expected) << ours;
    }
};

TEST_F(SaveFiles, TheFormatterReadsWhatOurRecordsSave) {
    StageMap stageMap;
    InitializeStageMap(stageMap, MakeScenario(3), std::make_shared<SceneHistory>());
    // The test never calls Save on the map: the file compared next has to come from these two
    // calls.
    stageMap.GoToStage(*stageMap.Stages->at(0));
    ExpectSameObjects(context.File("_StageMap"), "save-stages.bin");

    Scenario scenario = MakeScenario(1);
    // Drops Boussole, leaving Clé bleue and Carte to be saved.
    scenario.stages[0].scenes[0].lootList.pop_back();
    auto inventory = std::make_shared<Orvik::Inventory::Inventory>();
    Orvik::Inventory::InitializeInventory(*inventory, scenario, nullptr, nullptr);
    // The loot's inventoryItem is read after InitializeInventory has run, because the scenario
    // built above does not set it.
    Orvik::Inventory::Reward reward{inventory, {std::static_pointer_cast<Orvik::Inventory::InventoryItem>(scenario.stages[0].scenes[0].lootList[0].inventoryItem)}, "s1-1"};
    inventory->RewardUnlocked(reward);
    ExpectSameObjects(context.File("_Inventory"), "save-inventory.bin");

    Money money;
    // The same amount as InteropFixture::Money, so the formatter's money.bin serves as the
    // reference here too.
    money.ChangeMoneyValue(1234567);
    ExpectSameObjects(context.File("_Money"), "money.bin");

    SceneHistory history;
    history.CurrentScene = "Scène 2 — Mémoire";
    history.Save();
    ExpectSameObjects(context.File("_SceneHistory"), "history.bin");

    Orvik::Inventory::MoneyManager counter;
    // The course name becomes part of the file name: "Course" is saved as "CourseMoney", directly
    // in the data folder.
    counter.courseName = "Course";
    counter.ChangeMoneyValue(2000000000);
    // The sum, 4000000000, is past the signed 32-bit limit of 2147483647 but fits an unsigned one,
    // so the file must hold it unsigned.
    counter.ChangeMoneyValue(2000000000);
    ExpectSameObjects(data.Path() / "CourseMoney", "coins.bin");
}

TEST_F(SaveFiles, OurRecordsLoadWhatTheFormatterSaves) {
    Place("stages.bin", "_StageMap");  // Étape 1: 4, Étape 2: 0, (no name): 5, Étape 4: 6, Étape 5: 3
    StageMap stageMap;
    InitializeStageMap(stageMap, MakeScenario(5), std::make_shared<SceneHistory>());
    std::vector<StageStatus> statuses;
    for (auto& s : *stageMap.Stages) statuses.push_back(s->Status);
    // States are matched by name, not by position: the third entry of the file holds 5 but has no
    // name, so Étape 3 stays Locked.
    EXPECT_EQ(statuses, (std::vector<StageStatus>{StageStatus::CurrentlyVisitedNotSolvedYet, StageStatus::Locked, StageStatus::Locked,
                                                  StageStatus::InRange, StageStatus::Solved}));

    Place("inventory.bin", "_Inventory");  // Clé bleue 1, Carte 0, Boussole 1; s1-1, s2-1
    Scenario scenario = MakeScenario(1);
    auto inventory = std::make_shared<Orvik::Inventory::Inventory>();
    // No Load call follows: initializing must itself pick up the placed file.
    Orvik::Inventory::InitializeInventory(*inventory, scenario, nullptr, nullptr);
    EXPECT_EQ(inventory->ListOfItemInfos["Clés"]->ListOfItems[0]->ItemQuantity, 1);
    EXPECT_EQ(inventory->ListOfItemInfos["Cartes"]->ListOfItems[0]->ItemQuantity, 0);
    EXPECT_EQ(inventory->ListOfItemInfos["Outils"]->ListOfItems[0]->ItemQuantity, 1);
    // This scenario has no scene s2-1, yet its reward id must survive loading.
    EXPECT_EQ(inventory->listOfUnlockedReward, (std::vector<std::string>{"s1-1", "s2-1"}));

    Place("money.bin", "_Money");
    Money money;
    money.Load();
    EXPECT_EQ(money.MoneyValue, 1234567);

    Place("history.bin", "_SceneHistory");
    SceneHistory history;
    history.Load();
    EXPECT_EQ(history.CurrentScene, "Scène 2 — Mémoire");

    // Place resolves paths through the context, and this file lies outside that scheme. A plain
    // copy fails if the target exists, which a new data folder rules out.
    fs::copy_file(dir_ / "coins.bin", data.Path() / "CourseMoney");
    Orvik::Inventory::MoneyManager counter;
    counter.courseName = "Course";
    counter.Load();
    EXPECT_EQ(counter.MoneyValue, 4000000000u);
}

}  // namespace
