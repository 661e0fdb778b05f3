// The inventory screen's controller: the list of owned items by category, and the description
// of one item, opened from the list or from outside it (the loot popup).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "inventory/inventory.h"
#include "inventory/item_description_controller.h"
#include "inventory/scroll_view_controller.h"

namespace Orvik::Inventory {

class InventoryDisplayer : public Engine::Cloneable<InventoryDisplayer> {
public:
    // Configured with the scene.
    std::shared_ptr<Orvik::Inventory::Inventory> inventory;
    Engine::Ref<ScrollViewController> svc;
    Engine::Ref<ItemDescriptionController> idc;
    Engine::Ref<Engine::GameObject> inventoryView;
    Engine::Ref<Engine::GameObject> itemDescriptionView;
    Engine::EventList<> OnShowItemDescription;
    Engine::EventList<> OnCloseItemDescription;

    void ShowInventory();
    void OnItemClicked(const InventoryItemInfosPtr& item);
    void ShowItemDetails(const InventoryItemInfosPtr& item);
    void ShowItemDetails(const InventoryItemPtr& item);
    void CloseItemDescription();
    void CloseInventory();

    bool IsInventoryShowing() const { return isInventoryShowing; }

protected:
    void OnCreate() override;

private:
    void SetShown(const Engine::Ref<Engine::GameObject>& view, bool shown);

    ItemAction OnItemClickedAction;
    bool isInventoryShowing = false;
};

}  // namespace Orvik::Inventory
