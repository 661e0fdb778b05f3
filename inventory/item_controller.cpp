/*
 * Fills one list row from an item record and wires its button to hand that same record to the
 * caller's action.
 */
#include "inventory/item_controller.h"

void ItemController::InitItem(Orvik::Inventory::ItemAction action, Orvik::Inventory::InventoryItemInfosPtr item) {
    InventoryItem = item;
    if (ItemImage) {
        if (item && item->ItemImage) {
            ItemImage->sprite = item->ItemImage;
            ItemImage->color = Engine::Color::White();
        } else {
            ItemImage->sprite = nullptr;
            ItemImage->color = Engine::Color::Clear();  // keeps the row's layout without showing a blank square
        }
    }
    if (ItemText) ItemText->text = item ? item->ItemName : std::string();
    // The listener keeps its own copies of the action and the item, so a later click does not
    // depend on this call's arguments.
    if (ItemButton) ItemButton->onClick.AddListener([action = std::move(action), item] {
        if (action) action(item);
    });
}
