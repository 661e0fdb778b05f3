/*
 * Makes catalogue items and the separate copies used in play. Every function returns a new object,
 * so a quantity changed in one leaves the others alone, though the picture is shared.
 */
#include "inventory/inventory_item.h"

namespace Orvik::Inventory {

std::shared_ptr<InventoryItem> InventoryItem::CreateInstance(std::string itemName, std::string itemCategory, Engine::SpritePtr itemImage,
                                                             int itemQuantity, std::string itemDescription) {
    auto item = std::make_shared<InventoryItem>();
    // Copied before the next line moves the string away.
    item->name = itemName;
    item->ItemName = std::move(itemName);
    item->ItemCategory = std::move(itemCategory);
    item->ItemImage = std::move(itemImage);
    item->ItemQuantity = itemQuantity;
    item->ItemDescription = std::move(itemDescription);
    return item;
}

std::shared_ptr<InventoryItem> InventoryItem::CreateInstance(const InventoryItem& item) { return std::make_shared<InventoryItem>(item); }

std::shared_ptr<InventoryItemInfos> InventoryItem::GetInfos() const {
    // The values follow the declaration order of InventoryItemInfos; reordering its fields would
    // mix up the strings.
    return std::make_shared<InventoryItemInfos>(InventoryItemInfos{ItemName, ItemCategory, ItemImage, ItemQuantity, ItemDescription});
}

}  // namespace Orvik::Inventory
