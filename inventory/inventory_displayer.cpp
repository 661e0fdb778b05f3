/*
 * Switches the inventory screen between its list and the description of one item. A press on a row
 * comes back through OnItemClickedAction, which opens the description. isInventoryShowing records
 * whether the list is open underneath, and this decides what closing the description does.
 */
#include "inventory/inventory_displayer.h"

#include "engine/core/log.h"

namespace Orvik::Inventory {

void InventoryDisplayer::OnCreate() {
    Engine::Ref<InventoryDisplayer> self(this);  // rows may outlive a closed screen by a frame
    OnItemClickedAction = [self](const InventoryItemInfosPtr& item) {
        if (self) self->OnItemClicked(item);
    };
}

void InventoryDisplayer::SetShown(const Engine::Ref<Engine::GameObject>& view, bool shown) {
    if (view) view->SetActive(shown);
}

void InventoryDisplayer::ShowInventory() {
    Engine::Log::Info("Show inventory");
    SetShown(itemDescriptionView, false);
    SetShown(inventoryView, true);
    // The list is filled anew at each opening, so it shows what is owned now; without an inventory
    // it is given an empty one.
    if (svc) svc->InitScrollView(inventory ? inventory->ListOfItemInfos : ListOfItemsInfos{}, OnItemClickedAction);
    isInventoryShowing = true;
}

void InventoryDisplayer::OnItemClicked(const InventoryItemInfosPtr& item) {
    Engine::Log::Info("Object clicked: " + (item ? item->ItemName : std::string()));
    ShowItemDetails(item);
}

void InventoryDisplayer::ShowItemDetails(const InventoryItemInfosPtr& item) {
    OnShowItemDescription.Invoke();
    SetShown(itemDescriptionView, true);
    if (idc && item) idc->InitItemDescription(*item);
}

void InventoryDisplayer::ShowItemDetails(const InventoryItemPtr& item) {
    OnShowItemDescription.Invoke();
    SetShown(itemDescriptionView, true);
    if (idc && item) idc->InitItemDescription(*item);
}

void InventoryDisplayer::CloseItemDescription() {
    // Opened from the list, the description closes back to it and no event is sent. Opened alone,
    // it takes the whole screen with it, and listeners hear of it once everything is hidden.
    if (isInventoryShowing) {
        SetShown(itemDescriptionView, false);
        return;
    }
    CloseInventory();
    OnCloseItemDescription.Invoke();
}

void InventoryDisplayer::CloseInventory() {
    if (svc) svc->ClearScrollView();
    SetShown(inventoryView, false);
    SetShown(itemDescriptionView, false);
    isInventoryShowing = false;
}

}  // namespace Orvik::Inventory
