/*
 * Tests the inventory from its start with a scenario, through reward grants, to the save file and
 * back. Scenes filled with loot go into a shared scenario; Start turns them into categories and
 * items, RewardUnlocked marks items as owned and writes the "_Inventory" file, and Load or a later
 * Start reads that file again. The expected quantity lists run category by category in first-met
 * order, so the standard scenario reads Blue Key, Coin, second Blue Key, Map. Scenes have to be
 * added before Start, and a prepared save file has to be written before the Start or Load that
 * should read it.
 */
#include "inventory/inventory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "inventory/file_to_save.h"
#include "inventory/format_string.h"
#include "inventory_fixture.h"
#include "progress/save_file.h"

namespace {
using namespace Orvik::Inventory;
using InventoryTest::MakeLoot;
using Engine::LogLevel;

// The trailing underscore keeps the fixture's name apart from the class Inventory, which the using
// directive makes visible here.
struct Inventory_ : InventoryTest::InventoryFixture {
    void StandardScenario() {
        // Keys is met first and takes Blue Key, then Coin and the second Blue Key from the other
        // scene; Papers holds only Map. That gives four quantities in the order 3 + 1.
        AddScenes({{MakeLoot("Blue Key", "Keys"), MakeLoot("Map", "Papers")}, {MakeLoot("Coin", "Keys"), MakeLoot("Blue Key", "Keys")}});
    }
    // Missing and unreadable files both come back as nullopt, so a test that must tell them apart
    // also looks at the file itself.
    std::optional<FileToSave> Saved() {
        auto read = Rovanter::ReadSaveFile<FileToSave>(context.File("_Inventory"));
        if (read.status != Rovanter::SaveReadStatus::Read) return std::nullopt;
        return read.value;
    }
};

TEST_F(Inventory_, FillsCategoriesInFirstMetOrderWithOneItemPerLootEntry) {
    StandardScenario();
    Start();
    ASSERT_EQ(inventory->ListOfItemInfos.ListOfInfos.size(), 2u);
    EXPECT_EQ(inventory->ListOfItemInfos.ListOfInfos[0]->CategoryItem->CategoryName, "Keys");
    EXPECT_EQ(inventory->ListOfItemInfos.ListOfInfos[0]->CategoryItem->CategoryImage, categoryIcon);
    EXPECT_EQ(inventory->ListOfItemInfos["Keys"]->ListOfItems.size(), 3u) << "a loot granted by two scenes yields two items";
    EXPECT_EQ(Quantities(), (std::vector<int>{0, 0, 0, 0})) << "nothing owned at start, no file";
    EXPECT_TRUE(inventory->listOfUnlockedReward.empty());
    // The cast is unchecked: it holds only because Start has put an InventoryItem behind the
    // loot's pointer. The next assertion guards the dereferences below it.
    auto item = std::static_pointer_cast<InventoryItem>(scenario.stages[0].scenes[0].lootList[0].inventoryItem);
    ASSERT_TRUE(item && item->ItemImage);
    EXPECT_EQ(item->ItemImage->rect.width, 800);
    EXPECT_EQ(item->ItemImage->pivot.x, 0.5f);
    EXPECT_EQ(item->name, "Blue Key");
    EXPECT_TRUE(inventory->CategoryExist("Keys"));
    // CategoryExist compares the name exactly as given, unlike ItemExist below, which accepts
    // another letter case.
    EXPECT_FALSE(inventory->CategoryExist("keys"));
    EXPECT_TRUE(inventory->ItemExist("keys", "blue KEY")) << "both names are normalised";
    EXPECT_FALSE(inventory->ItemExist("Papers", "Coin"));
}

// A loot without a picture still becomes an item: it counts as owned from the start, its ItemImage
// stays null, and the problem is only logged.
TEST_F(Inventory_, AvailableAtStartAndMissingPictures) {
    AddScenes({{MakeLoot("Lamp", "Tools", true, false)}});
    Engine::LogCapture log;
    Start();
    EXPECT_EQ(Quantities(), (std::vector<int>{1}));
    EXPECT_FALSE(inventory->ListOfItemInfos["Tools"]->ListOfItems[0]->ItemImage);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DIRTYFIX: texture is null"));
}

TEST_F(Inventory_, AGrantMarksOwnedSavesAndASecondGrantIsRefused) {
    StandardScenario();
    Start();
    Engine::LogCapture log;
    inventory->RewardUnlocked(RewardOf(1));
    // The first scene grants Blue Key and Map, which are positions 0 and 3. The other Blue Key
    // belongs to the second scene and stays at 0.
    EXPECT_EQ(Quantities(), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(inventory->listOfUnlockedReward, (std::vector<std::string>{"S1"}));
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ListOfAlreadyOwnedReward, (std::vector<std::string>{"S1"}));
    ASSERT_EQ(saved->ListOfItemInfo.size(), 4u) << "every item is saved, owned or not";
    EXPECT_EQ(saved->ListOfItemInfo[0], (ItemInfo{"Blue Key", "Keys", 1}));
    EXPECT_EQ(saved->ListOfItemInfo[3], (ItemInfo{"Map", "Papers", 1}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveFilePath: " + context.File("_Inventory").generic_string()));

    // With the first save gone, the file can exist after the second grant only if that grant wrote
    // it.
    std::filesystem::remove(context.File("_Inventory"));
    inventory->RewardUnlocked(RewardOf(1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Reward already unlocked"));
    EXPECT_FALSE(std::filesystem::exists(context.File("_Inventory"))) << "a refused grant writes nothing";
    EXPECT_EQ(inventory->listOfUnlockedReward.size(), 1u);
}

TEST_F(Inventory_, RestartRestoresQuantitiesAndGrantedIds) {
    StandardScenario();
    Start();
    inventory->RewardUnlocked(RewardOf(1));
    // A restart is imitated by a new inventory and by dropping the items that the loot still
    // points to, so the quantities and ids expected below can come only from the file.
    inventory = std::make_shared<Inventory>();
    for (auto& scene : scenario.stages[0].scenes)
        for (auto& loot : scene.lootList) loot.inventoryItem.reset();
    Engine::LogCapture log;
    Start();
    EXPECT_EQ(Quantities(), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(inventory->listOfUnlockedReward, (std::vector<std::string>{"S1"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Load]SaveFilePath: " + context.File("_Inventory").generic_string()));
}

TEST_F(Inventory_, DuplicateNamesInOneCategoryOnlyTouchTheFirstCopy) {
    StandardScenario();
    Start();
    inventory->RewardUnlocked(RewardOf(2));  // Coin and the second Blue Key entry
    EXPECT_EQ(Quantities(), (std::vector<int>{1, 1, 0, 0})) << "the first Blue Key copy is marked, not the second";
    // The file now holds Blue Key 1, Coin 1, Blue Key 0. If records were matched by name alone,
    // the last one would overwrite the first copy with 0.
    inventory->Load();
    EXPECT_EQ(Quantities(), (std::vector<int>{1, 1, 0, 0})) << "the owned first copy survives its unowned duplicate";
    // The records 0, 1, 1 give the first copy 0 and the second copy 1, and the third finds no copy
    // left. Coin has no record and falls from 1 to 0, so Load does not keep quantities from
    // memory.
    FileToSave file{{{"Blue Key", "Keys", 0}, {"Blue Key", "Keys", 1}, {"Blue Key", "Keys", 1}}, {}};
    ASSERT_TRUE(Rovanter::WriteSaveFile(context.File("_Inventory"), file));
    inventory->Load();
    EXPECT_EQ(Quantities(), (std::vector<int>{0, 0, 1, 0})) << "the n-th record of a name goes to its n-th copy; extras are ignored";
}

TEST_F(Inventory_, SavedEntriesOfAVanishedCategoryOrItemAreIgnored) {
    StandardScenario();
    // Only Map matches an item. The others fail on an unknown category, an unknown item in a known
    // category, and an absent name. The reward id S9 is restored although no scene of the scenario
    // produced it.
    FileToSave file{{{"Old", "Gone", 1}, {"Map", "Papers", 1}, {"Nope", "Keys", 1}, {std::nullopt, "Keys", 1}}, {"S9"}};
    ASSERT_TRUE(Rovanter::WriteSaveFile(context.File("_Inventory"), file));
    Start();
    EXPECT_EQ(Quantities(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(inventory->listOfUnlockedReward, (std::vector<std::string>{"S9"}));
}

TEST_F(Inventory_, AnUnreadableFileIsIgnoredAndKeptUntilTheNextGrant) {
    StandardScenario();
    // Nothing has been saved yet, so the folder may not exist, and opening a stream does not
    // create one. The braces around the stream close it, which flushes the text before Start reads
    // it.
    std::filesystem::create_directories(context.File("").parent_path());
    { std::ofstream(context.File("_Inventory"), std::ios::binary) << "garbage, not a stream"; }
    Engine::LogCapture log;
    Start();
    EXPECT_EQ(Quantities(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(log.ContainsSubstring("cannot be read"));
    // Saved() alone would also be empty for a deleted file; the size shows that the file is still
    // there.
    EXPECT_GT(std::filesystem::file_size(context.File("_Inventory")), 0u);
    EXPECT_FALSE(Saved()) << "still the old unreadable file";
    inventory->RewardUnlocked(RewardOf(1));
    EXPECT_TRUE(Saved()) << "the player's next change replaces it";
}

TEST_F(Inventory_, ResetThenANewStartIsLikeAFirstStart) {
    StandardScenario();
    Start();
    inventory->RewardUnlocked(RewardOf(1));
    inventory->ResetInventory();
    EXPECT_TRUE(inventory->ListOfItemInfos.ListOfInfos.empty());
    EXPECT_TRUE(inventory->listOfUnlockedReward.empty());
    // Reset clears the runtime lists and the file but keeps the item dictionary. The next Start
    // must therefore not add the items again: four quantities are expected after it, not eight.
    EXPECT_EQ(inventory->DictionaryOfItemList->dictionary.Count(), 2u) << "the items of the scenario stay";
    EXPECT_FALSE(std::filesystem::exists(context.File("_Inventory")));
    Start();
    EXPECT_EQ(Quantities(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(context.File("_Inventory")));
}

TEST_F(Inventory_, AuthoringAidsNormaliseAddAndRemove) {
    Orvik::Utility::SetDeviceLanguage("en");
    CategoryItem category{"old KEYS", categoryIcon};
    InventoryItem item;
    item.ItemName = "the BLUE key";
    item.ItemCategory = "old KEYS";
    inventory->AddToList(category, item);
    // A different object with the same normalised name joins the existing category, and its null
    // picture does not replace the first icon.
    CategoryItem again{"Old Keys", nullptr};
    inventory->AddToList(again, item);
    EXPECT_EQ(item.ItemName, "The Blue Key");
    ASSERT_EQ(inventory->DictionaryOfItemList->dictionary.Count(), 1u);
    auto key = inventory->GetCategoryItem("Old Keys");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->CategoryImage, categoryIcon);
    // This is a reference into the dictionary, so the size checks below see each removal directly.
    auto& list = inventory->DictionaryOfItemList->dictionary.Find(key)->ListOfInventoryItems;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name, "The Blue Key");
    EXPECT_NE(list[0].get(), &item) << "a copy is stored";
    // An index past the end, an unknown category and a negative index must each leave the list as
    // it was.
    inventory->RemoveFromList("Old Keys", 5);
    inventory->RemoveFromList("Nothing", 0);
    inventory->RemoveFromList("Old Keys", -1);
    EXPECT_EQ(list.size(), 2u);
    inventory->RemoveFromList("Old Keys", 0);
    EXPECT_EQ(list.size(), 1u);
}

// Reading returns the first entry with exactly that name, or null. Set replaces each entry with
// the name, here positions 0 and 2, and adds nothing for an absent name.
TEST(ListOfItemsInfos, IndexerReadsTheFirstAndWritesEveryMatch) {
    auto keys1 = std::make_shared<ItemsInfos>(ItemsInfos{std::make_shared<CategoryItem>(CategoryItem{"Keys", nullptr}), {}});
    auto maps = std::make_shared<ItemsInfos>(ItemsInfos{std::make_shared<CategoryItem>(CategoryItem{"Maps", nullptr}), {}});
    auto keys2 = std::make_shared<ItemsInfos>(ItemsInfos{std::make_shared<CategoryItem>(CategoryItem{"Keys", nullptr}), {}});
    ListOfItemsInfos list{{keys1, maps, keys2}};
    EXPECT_EQ(list["Keys"], keys1);
    EXPECT_EQ(list["keys"], nullptr);
    auto replacement = std::make_shared<ItemsInfos>();
    list.Set("Keys", replacement);
    list.Set("Absent", replacement);
    EXPECT_EQ(list.ListOfInfos, (std::vector<ItemsInfosPtr>{replacement, maps, replacement}));
}

}  // namespace
