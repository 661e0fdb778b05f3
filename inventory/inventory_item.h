// The loot items of the running scenario as the inventory knows them. An InventoryItem is made
// once per loot entry of a scene; its InventoryItemInfos copy is where ownership changes in play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace Orvik::Inventory {

// Identity matters: categories are dictionary keys by object, not by name.
class CategoryItem {
public:
    std::string CategoryName;
    Engine::SpritePtr CategoryImage;
};

class InventoryItemInfos {
public:
    std::string ItemName;
    std::string ItemCategory;
    Engine::SpritePtr ItemImage;
    int ItemQuantity = 0;  // 0 not owned, 1 owned
    std::string ItemDescription;
};

class InventoryItem {
public:
    std::string name;  // the object's own name
    std::string ItemName;
    std::string ItemCategory;
    Engine::SpritePtr ItemImage;
    int ItemQuantity = 0;  // at creation: 1 when owned from the start
    std::string ItemDescription;

    static std::shared_ptr<InventoryItem> CreateInstance(std::string itemName, std::string itemCategory, Engine::SpritePtr itemImage,
                                                         int itemQuantity, std::string itemDescription);
    static std::shared_ptr<InventoryItem> CreateInstance(const InventoryItem& item);
    std::shared_ptr<InventoryItemInfos> GetInfos() const;
};

using CategoryItemPtr = std::shared_ptr<CategoryItem>;
using InventoryItemPtr = std::shared_ptr<InventoryItem>;
using InventoryItemInfosPtr = std::shared_ptr<InventoryItemInfos>;

class ListOfInventoryItem {
public:
    std::vector<InventoryItemPtr> ListOfInventoryItems;
};

}  // namespace Orvik::Inventory
