// The player's belongings in the running scenario: every loot item by category, whether it is
// owned, and which scenes have granted their reward already; saved after every grant.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/items_infos.h"
#include "inventory/reward.h"

namespace Orvik::Inventory {

class Inventory {
public:
    Inventory() { InitDictionary(); }  // the object is enabled when it is made

    std::shared_ptr<CategoryItemListOfItemDictionary> DictionaryOfItemList;
    // Input of an item entered by hand while authoring; no operation reads them.
    std::string _itemName, _itemCategory;
    Engine::SpritePtr _itemImage;
    uint32_t _itemQuantity = 0;
    std::string _itemDescription;
    ListOfItemsInfos ListOfItemInfos;
    std::vector<std::string> listOfUnlockedReward;
    std::string SaveFileName;  // not used: the path comes from the scenario

    void InitDictionary();
    bool CategoryExist(std::string_view categoryName) const;
    CategoryItemPtr GetCategoryItem(std::string_view categoryName) const;
    bool ItemExist(std::string_view categoryName, std::string_view itemName) const;
    static std::string FormatString(std::string_view s);
    void AddToList(CategoryItem& categoryItem, InventoryItem& inventoryItem);
    void RemoveFromList(std::string_view category, int index);
    void RewardUnlocked(const Reward& r);
    void Save();
    void Load();
    void ResetInventory();

    static std::optional<std::filesystem::path> SaveFilePath();
};

}  // namespace Orvik::Inventory
