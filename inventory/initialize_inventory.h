// Fills the inventory from the scenario when it starts: one category per loot category name
// (in the order first met), one item per loot entry of every scene, then the saved ownership.
#pragma once

#include <functional>

#include "content/scenario.h"
#include "engine/render/texture.h"
#include "inventory/inventory.h"

namespace Orvik::Inventory {

// `categoryIcon` is the scenario's "icon-category" picture; `picture` gives a loot's decoded
// picture (none when it has none). Each loot keeps its item in `Loot::inventoryItem`.
void InitializeInventory(Inventory& inventory, Rovanter::Scenario& scenario, Engine::SpritePtr categoryIcon,
                         const std::function<Engine::TexturePtr(const Rovanter::Loot&)>& picture);

}  // namespace Orvik::Inventory
