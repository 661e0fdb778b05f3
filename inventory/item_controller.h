// One item row of the inventory list: the item's picture and name; touching it reports the item.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "inventory/inventory_item.h"

namespace Orvik::Inventory {
using ItemAction = std::function<void(const InventoryItemInfosPtr&)>;
}

class ItemController : public Engine::Cloneable<ItemController> {
public:
    Engine::Ref<Engine::Button> ItemButton;
    Engine::Ref<Engine::Image> ItemImage;
    Engine::Ref<Engine::Text> ItemText;
    Orvik::Inventory::InventoryItemInfosPtr InventoryItem;

    void InitItem(Orvik::Inventory::ItemAction action, Orvik::Inventory::InventoryItemInfosPtr item);
};
