// Per category, the copies of its items with their ownership: what the screens show and what
// the save file holds.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "inventory/inventory_item.h"
#include "inventory/serializable_dictionary.h"

namespace Orvik::Inventory {

class ItemsInfos {
public:
    CategoryItemPtr CategoryItem;
    std::vector<InventoryItemInfosPtr> ListOfItems;
};

using ItemsInfosPtr = std::shared_ptr<ItemsInfos>;

class ListOfItemsInfos {
public:
    std::vector<ItemsInfosPtr> ListOfInfos;  // in category order

    // The first entry whose category has exactly this name, or none.
    ItemsInfosPtr operator[](std::string_view categoryName) const;
    // Replaces every entry with that category name; adds nothing when there is none.
    void Set(std::string_view categoryName, const ItemsInfosPtr& infos);
};

class CategoryItemListOfItemDictionary : public Utility::SerializableDictionary<CategoryItemPtr, ListOfInventoryItem> {
public:
    static std::shared_ptr<CategoryItemListOfItemDictionary> New() { return std::make_shared<CategoryItemListOfItemDictionary>(); }
};

}  // namespace Orvik::Inventory
