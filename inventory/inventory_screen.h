// The inventory screen, built in code under a scene part (usually a full-screen child of the
// scene's canvas): a header with a close button, a scrolling list of foldable category rows,
// and an item description card. It starts closed; the bag button calls ShowInventory(), a loot
// popup entry calls ShowItemDetails(). Sizes are in units of the 1536 x 2048 reference canvas.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "inventory/inventory_displayer.h"

namespace Orvik::Inventory {

struct InventoryScreenTexts {
    std::string title = "Inventory";
    std::string back = "Back";
};

InventoryDisplayer& BuildInventoryScreen(Engine::GameObject& parent, std::shared_ptr<Orvik::Inventory::Inventory> inventory,
                                         const InventoryScreenTexts& texts = {});

// The screen's two captions under `parent`, for a caller that refills them in another language
// (none where the screen was not built).
struct InventoryScreenLabels {
    Engine::Text* title = nullptr;
    Engine::Text* back = nullptr;
};
InventoryScreenLabels FindInventoryScreenLabels(Engine::GameObject& parent);

}  // namespace Orvik::Inventory
