/*
 * Holds the inventory in two layers. DictionaryOfItemList is the catalogue with starting
 * quantities; ListOfItemInfos holds copies whose quantities change in play. Load rebuilds the
 * second from the first and then applies the save file, so the catalogue must be filled before it
 * runs. RewardUnlocked changes the copies and saves at once, while AddToList and RemoveFromList
 * touch the catalogue alone and reach the copies at the next Load.
 */
#include "inventory/inventory.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "inventory/file_to_save.h"
#include "inventory/format_string.h"
#include "progress/save_file.h"

namespace Orvik::Inventory {

namespace {
std::string PathOrNone(const std::optional<std::filesystem::path>& path) { return path ? Rovanter::PathText(*path) : std::string(); }

// Finds the copy number n, from 0, among those with this name. n drops only on a name match, since
// the tests before it stop the evaluation: for A, B, A and n = 1 the first A lowers n to 0, B is
// passed over and the second A is returned.
InventoryItemInfosPtr NthCopy(const ItemsInfosPtr& infos, std::string_view itemName, size_t n) {
    if (!infos) return nullptr;
    for (const auto& copy : infos->ListOfItems)
        if (copy && copy->ItemName == itemName && n-- == 0) return copy;
    return nullptr;
}

InventoryItemInfosPtr FirstCopy(const ItemsInfosPtr& infos, std::string_view itemName) { return NthCopy(infos, itemName, 0); }
}  // namespace

// May hold no path; Save then writes nothing and Load keeps the starting quantities.
std::optional<std::filesystem::path> Inventory::SaveFilePath() { return Rovanter::ScenarioSaveFilePath("_Inventory"); }

void Inventory::InitDictionary() {
    if (!DictionaryOfItemList) DictionaryOfItemList = CategoryItemListOfItemDictionary::New();
}

// Keys are objects, so a name has to be searched for one by one. The comparison is exact, case
// included.
CategoryItemPtr Inventory::GetCategoryItem(std::string_view categoryName) const {
    if (!DictionaryOfItemList) return nullptr;
    for (const auto& [category, items] : DictionaryOfItemList->dictionary)
        if (category && category->CategoryName == categoryName) return category;
    return nullptr;
}

bool Inventory::CategoryExist(std::string_view categoryName) const { return GetCategoryItem(categoryName) != nullptr; }

bool Inventory::ItemExist(std::string_view categoryName, std::string_view itemName) const {
    // The query is put in title case before the exact comparison, so "OLD map" looks for "Old
    // Map".
    CategoryItemPtr category = GetCategoryItem(FormatString(categoryName));
    if (!category) return false;
    std::string name = FormatString(itemName);
    const ListOfInventoryItem* items = DictionaryOfItemList->dictionary.Find(category);
    return items && std::any_of(items->ListOfInventoryItems.begin(), items->ListOfInventoryItems.end(),
                                [&](const InventoryItemPtr& item) { return item && item->ItemName == name; });
}

std::string Inventory::FormatString(std::string_view s) { return Utility::FormatString(s); }

// Formats the names in the caller's own objects, then stores copies, so later changes to those
// objects do not reach the catalogue.
void Inventory::AddToList(CategoryItem& categoryItem, InventoryItem& inventoryItem) {
    InitDictionary();
    categoryItem.CategoryName = FormatString(categoryItem.CategoryName);
    inventoryItem.ItemName = FormatString(inventoryItem.ItemName);
    inventoryItem.ItemCategory = FormatString(inventoryItem.ItemCategory);
    // Looked up after formatting, so "tools" and "TOOLS" share the category "Tools".
    CategoryItemPtr category = GetCategoryItem(categoryItem.CategoryName);
    if (!category) {
        category = std::make_shared<CategoryItem>(CategoryItem{categoryItem.CategoryName, categoryItem.CategoryImage});
        DictionaryOfItemList->dictionary.Set(category, {});
    }
    InventoryItemPtr copy = InventoryItem::CreateInstance(inventoryItem);
    copy->name = copy->ItemName;
    DictionaryOfItemList->dictionary.Find(category)->ListOfInventoryItems.push_back(std::move(copy));
}

// The category name must be given exactly as stored, since it is not formatted here. An unknown
// category or an index out of range changes nothing, and a category that becomes empty stays.
void Inventory::RemoveFromList(std::string_view category, int index) {
    CategoryItemPtr key = GetCategoryItem(category);
    if (!key) return;
    auto& items = DictionaryOfItemList->dictionary.Find(key)->ListOfInventoryItems;
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    items.erase(items.begin() + index);  // the list held the item: it goes with it
}

void Inventory::RewardUnlocked(const Reward& r) {
    // A scene grants its reward once; a repeat is logged and leaves quantities and file as they
    // were.
    if (std::find(listOfUnlockedReward.begin(), listOfUnlockedReward.end(), r.SceneRewardID) != listOfUnlockedReward.end()) {
        Engine::Log::Error("Reward already unlocked");
        return;
    }
    listOfUnlockedReward.push_back(r.SceneRewardID);
    for (const auto& item : r.ListOfItems) {
        if (!item) continue;
        // Ownership is set, not counted, and goes to the first copy of the name alone. An item
        // with no matching copy is passed over.
        if (InventoryItemInfosPtr copy = FirstCopy(ListOfItemInfos[item->ItemCategory], item->ItemName)) copy->ItemQuantity = 1;
    }
    Save();
}

void Inventory::Save() {
    // Unowned copies are written too, with quantity 0, because Load matches duplicates by their
    // position.
    FileToSave file;
    for (const auto& infos : ListOfItemInfos.ListOfInfos) {
        if (!infos) continue;
        for (const auto& copy : infos->ListOfItems)
            if (copy) file.ListOfItemInfo.push_back({copy->ItemName, copy->ItemCategory, copy->ItemQuantity});
    }
    file.ListOfAlreadyOwnedReward = listOfUnlockedReward;
    auto path = SaveFilePath();
    Engine::Log::Info("SaveFilePath: " + PathOrNone(path));
    if (path) Rovanter::WriteSaveFile(*path, file);
}

void Inventory::Load() {
    InitDictionary();
    auto path = SaveFilePath();
    // Cleared before the file is read, so nothing from an earlier scenario survives when there is
    // no save.
    ListOfItemInfos = {};
    listOfUnlockedReward = {};
    for (const auto& [category, items] : DictionaryOfItemList->dictionary) {
        auto infos = std::make_shared<ItemsInfos>();
        infos->CategoryItem = category;
        for (const auto& item : items.ListOfInventoryItems)
            if (item) infos->ListOfItems.push_back(item->GetInfos());
        ListOfItemInfos.ListOfInfos.push_back(std::move(infos));
    }
    Engine::Log::Info("[Load]SaveFilePath: " + PathOrNone(path));
    if (!path) return;
    auto read = Rovanter::ReadSaveFile<FileToSave>(*path);
    // With no readable save the starting quantities stand and no reward counts as granted.
    if (read.status != Rovanter::SaveReadStatus::Read) return;
    listOfUnlockedReward = std::move(read.value.ListOfAlreadyOwnedReward);
    // Save writes every copy in order, so the n-th saved record of a name belongs to the n-th
    // copy of that name. Giving every record to the first copy would let a later unowned
    // duplicate (a loot granted by two scenes) erase the owned one at each restart.
    std::map<std::pair<std::string, std::string>, size_t> seen;
    for (const ItemInfo& saved : read.value.ListOfItemInfo) {
        if (!saved.ItemName || !saved.CategoryItem) continue;
        // Yields 0 for the first record of a pair, 1 for the next. Two saved "Map" records with
        // quantities 1 and 0 thus reach the first and second copy in that order.
        size_t occurrence = seen[{*saved.CategoryItem, *saved.ItemName}]++;
        // A record whose item is gone from the scenario is dropped, and a copy without a record
        // keeps its starting quantity.
        if (InventoryItemInfosPtr copy = NthCopy(ListOfItemInfos[*saved.CategoryItem], *saved.ItemName, occurrence))
            copy->ItemQuantity = saved.ItemQuantity;
    }
}

// Removes the play state and its file but leaves the catalogue, from which the next Load builds
// fresh copies.
void Inventory::ResetInventory() {
    ListOfItemInfos.ListOfInfos.clear();
    listOfUnlockedReward.clear();
    if (auto path = SaveFilePath()) Rovanter::DeleteSaveFile(*path);
}

}  // namespace Orvik::Inventory
