/*
 * Ends a game by hand through the template's loot displayer and checks what the player is given,
 * what the loot popup lists and which scenario event is reported. The fixture registers its Source
 * as the service standing for the running scenario, and Load then builds the template in a new
 * scene around it. Rewards and items have to be put into the source before Load. Afterwards the
 * tests read the shared money and inventory, the cards in the loot grid and the two event
 * counters. An outcome with nothing to list is reported inside GameEnded, while one with cards
 * waits until the popup is closed.
 */
#include "minigames/framework/loot_displayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "inventory/inventory.h"
#include "minigames/framework/scene_template.h"
#include "progress/scenario_events.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Engine;
using namespace Orvik::MiniGames;
using Orvik::Inventory::InventoryItem;

class PlainGame : public Cloneable<PlainGame, MiniGame> {};

// The running scenario as the template sees it: shared records and the current scene.
struct Source : TemplateSource {
    // Held here and not in the scene, so a second Load in one test meets the money, items and
    // history the first one left.
    std::shared_ptr<Orvik::Inventory::Inventory> inventory = std::make_shared<Orvik::Inventory::Inventory>();
    std::shared_ptr<Money> money = std::make_shared<Money>();
    std::shared_ptr<Rovanter::SceneHistory> history = std::make_shared<Rovanter::SceneHistory>();
    Rovanter::Scene scene;
    const std::map<std::string, SpritePtr>* TemplateSprites() const override { return nullptr; }
    const std::map<std::string, std::string>* TemplateTexts() const override { return nullptr; }
    Rovanter::Scene* CurrentTemplateScene() override { return &scene; }
    std::shared_ptr<Orvik::Inventory::Inventory> SharedInventory() const override { return inventory; }
    std::shared_ptr<Money> SharedMoney() const override { return money; }
    std::shared_ptr<Rovanter::SceneHistory> SharedSceneHistory() const override { return history; }
};

struct LootFixture : testing::Test {
    RovanterTest::TempDir dir;
    Harness h;
    RovanterTest::FakeScenarioContext context{dir.Path()};
    Source source;
    SceneTemplate parts;
    int succeeded = 0, failed = 0;
    Rovanter::ScenarioEventList::Id okId, koId;

    LootFixture() {
        // Registered before any scene is loaded, because the template is built inside
        // LoadSceneNow.
        h.world().SetService<TemplateSource>(&source);
        okId = Rovanter::ScenarioEvents::Of(h.world()).OnSceneSucceeded.Add([this] { ++succeeded; });
        koId = Rovanter::ScenarioEvents::Of(h.world()).OnSceneFailed.Add([this] { ++failed; });
        source.scene.key = "s1";
        source.scene.autoStart = true;
    }
    // A loot of the scene, known to the inventory the way start-up makes it.
    void AddLoot(const std::string& name, bool withPicture) {
        // Without a picture the item keeps a null sprite, the case in which its card must hide the
        // icon.
        SpritePtr picture = withPicture ? Sprite::FromTexture(std::make_shared<Texture>(40, 30)) : nullptr;
        auto item = InventoryItem::CreateInstance(name, "Trésors", picture, 0, "Une trouvaille.");
        auto category = std::make_shared<Orvik::Inventory::CategoryItem>();
        category->CategoryName = "Trésors";
        // The first item brings the new category along; later ones go to the category the
        // inventory already holds, so they gather under one name and can be read back as entries 0
        // and 1 of one list.
        if (!source.inventory->CategoryExist("Trésors")) source.inventory->AddToList(*category, *item);
        else source.inventory->AddToList(*source.inventory->GetCategoryItem("Trésors"), *item);
        // The scene's loot carries the same name and category as the inventory entry, and shares
        // the item created above.
        Rovanter::Loot loot;
        loot.name = name;
        loot.category = "Trésors";
        loot.inventoryItem = item;
        source.scene.lootList.push_back(loot);
    }
    // Call it after the AddLoot calls. A second call registers "Game" again and replaces parts, so
    // pointers taken from the earlier parts must not be used after it.
    void Load() {
        source.inventory->Load();
        h.world().RegisterScene({"Game", "", [&](Engine::Scene& s) {
                                     Canvas& canvas = UI::CreateCanvas(s, "Canvas");
                                     auto& game = canvas.GetGameObject().AddComponent<PlainGame>();
                                     parts = BuildSceneTemplate(canvas.GetGameObject(), game);
                                 }});
        ASSERT_TRUE(h.world().LoadSceneNow("Game"));
        h.Seconds(0.5f);
    }
    Orvik::Popups::LootDisplayer& Loot() { return *parts.lootDisplayer; }
    // The popup object stays active while its closing animation runs, so a false here needs a wait
    // after the tap.
    bool LootShown() { return parts.controls.lootPopup->GetGameObject().ActiveSelf(); }
    std::vector<GameObject*> Entries() {
        std::vector<GameObject*> out;
        for (const auto& c : parts.lootGrid->Children()) out.push_back(c.get());
        return out;
    }
    // ASSERT_TRUE leaves only this helper: after a missed tap the calling test goes on, and its
    // own expectations fail next.
    void CloseLoot() {
        ASSERT_TRUE(h.Tap(parts.controls.lootContinue->GetGameObject()));
        h.Seconds(0.5f);
    }
};

TEST_F(LootFixture, NothingToShowReportsSuccessAtOnce) {
    // No coins and an empty loot list leave nothing to put on a card, so the loading view comes up
    // in place of the popup and success is counted with no frame in between.
    source.scene.reward = 0;
    Load();
    Loot().GameEnded(true);
    EXPECT_FALSE(LootShown());
    EXPECT_TRUE(parts.controls.loading->ActiveSelf());
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "GameEnded"));
}

TEST_F(LootFixture, FirstWinGrantsCoinsOnceAndTheSecondOnlyLists) {
    source.scene.reward = 15;
    Load();
    Loot().GameEnded(true);
    EXPECT_EQ(source.money->MoneyValue, 15);
    // The coins are written to the scenario's folder during GameEnded, before the popup is closed,
    // so closing the game at that point would not lose them.
    EXPECT_TRUE(std::filesystem::exists(context.File("_Money")));
    ASSERT_TRUE(LootShown());
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0]->Find("Amount")->GetComponent<Text>()->text, "15");
    EXPECT_EQ(succeeded, 0) << "success is reported when the popup closes";
    // Gives the opening animation time to run before the continue button is tapped.
    h.Seconds(0.4f);
    CloseLoot();
    EXPECT_EQ(succeeded, 1);

    // The same scene won again, in a new load of the scene.
    Load();
    // The components are new and only records outside the scene can tell that the coins were
    // given, so the amount must stay at 15 and not become 30.
    Loot().GameEnded(true);
    EXPECT_EQ(source.money->MoneyValue, 15) << "nothing is granted twice";
    EXPECT_TRUE(LootShown()) << "the coins are still listed";
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(LootFixture, LossGrantsTheItemsButNoCoinsAndReportsFailureOnClose) {
    // The reward is set although the game will be lost, to show that coins depend on the win and
    // items do not.
    source.scene.reward = 20;
    AddLoot("Boussole", true);
    AddLoot("Carte", false);
    Load();
    Loot().GameEnded(false);
    EXPECT_EQ(source.money->MoneyValue, 0);
    ASSERT_EQ(Entries().size(), 2u) << "two items, no coin entry";
    // Cards follow the order of the scene's loot list: Boussole was added first, Carte second.
    EXPECT_EQ(Entries()[0]->Find("Name")->GetComponent<Text>()->text, "Boussole");
    EXPECT_TRUE(Entries()[0]->Find("Icon")->ActiveSelf());
    EXPECT_FALSE(Entries()[1]->Find("Icon")->ActiveSelf()) << "an item without a picture shows its name only";
    const auto& owned = source.inventory->ListOfItemInfos["Trésors"]->ListOfItems;
    EXPECT_EQ(owned[0]->ItemQuantity, 1);
    EXPECT_EQ(owned[1]->ItemQuantity, 1);
    h.Seconds(0.4f);
    // Touching an entry opens its description over the popup.
    ASSERT_TRUE(h.Tap(*Entries()[0]));
    ASSERT_TRUE(parts.inventory->itemDescriptionView);
    EXPECT_TRUE(parts.inventory->itemDescriptionView->ActiveInHierarchy());
    // The description lies over the popup, so it is closed before the continue button is tapped.
    parts.inventory->CloseItemDescription();
    EXPECT_FALSE(parts.inventory->itemDescriptionView->ActiveInHierarchy());
    CloseLoot();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
}

TEST_F(LootFixture, LossWithoutItemsReportsFailureAtOnceWhateverTheCoins) {
    // A loss drops the 50 coins before the choice between popup and immediate report, so with no
    // items the list is empty and the failure is counted inside the call.
    source.scene.reward = 50;
    Load();
    Loot().GameEnded(false);
    EXPECT_FALSE(LootShown());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(source.money->MoneyValue, 0);
}

TEST_F(LootFixture, TheTemplatesControlsLeadToTheLootPopup) {
    source.scene.reward = 5;
    Load();
    ASSERT_TRUE(parts.popups->winPopup);
    // The win popup is opened directly, without WinGame, so the test covers only the path from its
    // continue button: the win popup hides, the loot displayer takes the outcome as a win, and the
    // 5 coins are granted.
    parts.popups->winPopup->DisplayPopup();
    h.Seconds(0.5f);
    ASSERT_TRUE(h.Tap(parts.controls.winContinue->GetGameObject()));
    // Covers both the closing of the win popup and the arrival of the loot popup.
    h.Seconds(0.5f);
    EXPECT_TRUE(LootShown());
    EXPECT_FALSE(parts.controls.winPopup->GetGameObject().ActiveSelf());
    EXPECT_EQ(source.money->MoneyValue, 5);
}

}  // namespace
