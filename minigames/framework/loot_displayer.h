// The loot popup's displayer: grants the scene's coins and loot items once per scene (a scene
// won again lists them but grants nothing), lists them in the popup, and reports success or
// failure to the scenario flow when the popup closes. Entries open the item's description.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "inventory/inventory_displayer.h"
#include "inventory/money.h"
#include "inventory/reward.h"
#include "progress/scene_history.h"

namespace Orvik::Popups {

class LootDisplayer : public Engine::Cloneable<LootDisplayer> {
public:
    // Configured with the template.
    Engine::Ref<Engine::GameObject> lootGrid;
    Engine::Ref<Engine::ScrollRect> lootScrollRect;
    Engine::Ref<Engine::GameObject> itemButtonModel;
    Engine::Ref<Engine::GameObject> itemDisplayModel;
    Engine::Ref<Orvik::Inventory::InventoryDisplayer> linkedInventory;
    int coins = 0;
    std::shared_ptr<Orvik::Inventory::Reward> reward = std::make_shared<Orvik::Inventory::Reward>();
    std::shared_ptr<::Money> money;
    Engine::EventList<> onRewardEmptyEvent;
    std::shared_ptr<Rovanter::SceneHistory> SceneHistory;
    Engine::Ref<Engine::GameObject> loadingCanvas;

    void GameEnded(bool success);
    void InitializeContent();
    void SetCoinsValue(int value) { coins = value; }
    void SetCoinsValueToZero() { coins = 0; }

private:
    bool RewardHasNoItems() const { return !reward || reward->ListOfItems.empty(); }
    bool RewardIsUnlocked() const;
    void Unlock();
    void Leave(bool success);
};

// The coin entry of the loot popup.
class ItemDisplay : public Engine::Cloneable<ItemDisplay> {
public:
    Engine::Ref<Engine::Text> itemAmount;
    void Initialize(int amount);
};

// An item entry of the loot popup: its picture and name; touching it opens its description.
class ItemButton : public Engine::Cloneable<ItemButton> {
public:
    Engine::Ref<Engine::Text> itemName;
    Engine::Ref<Engine::Image> itemIcon;
    void Initialize(Orvik::Inventory::InventoryItemPtr item, Engine::Ref<Orvik::Inventory::InventoryDisplayer> manager);
    void ClickOnButton();
    const Orvik::Inventory::InventoryItemPtr& LinkedItem() const { return linkedItem_; }

private:
    Orvik::Inventory::InventoryItemPtr linkedItem_;
    Engine::Ref<Orvik::Inventory::InventoryDisplayer> linkedManager_;
};

}  // namespace Orvik::Popups
