// A scene's reward: the items it grants and the id (the scene's key) that is granted once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "inventory/inventory_item.h"

namespace Orvik::Inventory {

class Inventory;

class Reward {
public:
    std::shared_ptr<Orvik::Inventory::Inventory> Inventory;
    std::vector<InventoryItemPtr> ListOfItems;
    std::string SceneRewardID;
};

}  // namespace Orvik::Inventory
