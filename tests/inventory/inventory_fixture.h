// A scenario with loot in two categories and an inventory filled from it, over a fake
// scenario context whose data folder is a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "inventory/initialize_inventory.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace InventoryTest {

// The key comes from the name, so the same name used in two scenes gives the same key. The name is
// moved into the loot first, which is why later lines read *loot.name. Without a picture, imageSrc
// is an empty string rather than absent.
inline Rovanter::Loot MakeLoot(std::string name, std::string category, bool atStart = false, bool picture = true) {
    Rovanter::Loot loot;
    loot.key = "loot-" + name;
    loot.name = std::move(name);
    loot.category = std::move(category);
    loot.description = "About " + *loot.name;
    loot.isAvailableAtStart = atStart;
    loot.imageSrc = picture ? "/files/" + *loot.name + ".png" : std::string();
    return loot;
}

// Call AddScenes, then Start, then the helpers that read items. `dir` comes before `context`,
// which is built from its path.
struct InventoryFixture : testing::Test {
    RovanterTest::TempDir dir;
    RovanterTest::FakeScenarioContext context{dir.Path()};
    Rovanter::Scenario scenario;
    std::shared_ptr<Orvik::Inventory::Inventory> inventory = std::make_shared<Orvik::Inventory::Inventory>();
    Engine::SpritePtr categoryIcon = Engine::Sprite::FromTexture(std::make_shared<Engine::Texture>(64, 64));

    // Scenes S1 (Key, Map) and S2 (Coin, Key again) of one stage; Keys first met in S1.
    void AddScenes(std::vector<std::vector<Rovanter::Loot>> scenes) {
        Rovanter::Stage stage;
        stage.name = "Stage 1";
        stage.order = 1;
        int n = 0;
        // Scene numbers start at 1 in each call, so a second call would repeat "S1" in another
        // stage, and RewardOf looks at the first stage.
        for (auto& loots : scenes) {
            Rovanter::Scene scene;
            scene.key = "S" + std::to_string(++n);
            scene.order = n;
            scene.lootList = std::move(loots);
            stage.scenes.push_back(std::move(scene));
        }
        scenario.stages.push_back(std::move(stage));
    }
    void Start() {
        Orvik::Inventory::InitializeInventory(*inventory, scenario, categoryIcon, [](const Rovanter::Loot& loot) -> Engine::TexturePtr {
            // A loot without an image path gets no texture; any other path gives 800 x 600 without
            // touching a file.
            if (!loot.imageSrc || loot.imageSrc->empty()) return nullptr;
            return std::make_shared<Engine::Texture>(800, 600);
        });
    }
    // `scene` counts from 1, matching the keys: 2 means "S2". A number with no scene throws from
    // at(). Start must have run, as it links each loot to its inventory item.
    Orvik::Inventory::Reward RewardOf(int scene) {
        Orvik::Inventory::Reward r;
        r.Inventory = inventory;
        r.SceneRewardID = "S" + std::to_string(scene);
        for (auto& loot : scenario.stages[0].scenes.at(static_cast<size_t>(scene - 1)).lootList)
            r.ListOfItems.push_back(std::static_pointer_cast<Orvik::Inventory::InventoryItem>(loot.inventoryItem));
        return r;
    }
    // Quantities category by category, each in list order, so a test can compare the whole
    // inventory with one vector.
    std::vector<int> Quantities() {
        std::vector<int> q;
        for (auto& infos : inventory->ListOfItemInfos.ListOfInfos)
            for (auto& copy : infos->ListOfItems) q.push_back(copy->ItemQuantity);
        return q;
    }
};

}  // namespace InventoryTest
