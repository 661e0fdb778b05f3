/*
 * Settles the end of a scene. GameEnded first decides whether there is anything to show, then
 * grants what is due, fills the grid and opens the popup; Leave reports the result only when the
 * popup hides, or at once when there is nothing to show or no popup. The coins field is both the
 * amount paid and the amount listed, so it must hold its final value before InitializeContent
 * runs.
 */
#include "minigames/framework/loot_displayer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "inventory/inventory.h"
#include "minigames/framework/popup.h"

namespace Orvik::Popups {

// The reward's id in the inventory's unlocked list is the record of an earlier grant. Without a
// reward or an inventory the answer is false, and Unlock then does nothing.
bool LootDisplayer::RewardIsUnlocked() const {
    if (!reward || !reward->Inventory) return false;
    const auto& unlocked = reward->Inventory->listOfUnlockedReward;
    return std::find(unlocked.begin(), unlocked.end(), reward->SceneRewardID) != unlocked.end();
}

void LootDisplayer::Unlock() {
    if (reward && reward->Inventory) reward->Inventory->RewardUnlocked(*reward);
}

void LootDisplayer::Leave(bool success) {
    // The loading canvas appears before the result is reported, and even when there is no
    // SceneHistory to report to.
    if (Engine::GameObject* loading = loadingCanvas.Get()) loading->SetActive(true);
    if (!SceneHistory) return;
    if (success) SceneHistory->SceneSucceded();
    else SceneHistory->SceneFailed();
}

void LootDisplayer::GameEnded(bool success) {
    Popup* popup = GetComponent<Popup>();
    if (success) {
        // A win needs both no items and no coins to skip the popup; coins alone are still shown.
        if (RewardHasNoItems() && coins <= 0) {
            Engine::Log::Info("GameEnded");
            Leave(true);
            return;
        }
        // One test guards both grants: with the reward already unlocked, a win worth 50 coins
        // lists 50 but leaves the money unchanged.
        if (!RewardIsUnlocked()) {
            Unlock();
            if (money) money->ChangeMoneyValue(coins);  // clamped at 0 and saved
        }
    } else {
        // After a loss only items matter: without them the scene is left at once, whatever coins
        // holds.
        if (RewardHasNoItems()) {
            Leave(false);
            return;
        }
        coins = 0;  // no coins for a lost scene, but its items are granted
        if (!RewardIsUnlocked()) Unlock();
    }
    InitializeContent();
    // With no popup there is no hide event to wait for, so the result is reported here or the flow
    // would stay in this scene.
    if (popup == nullptr) {
        Leave(success);
        return;
    }
    popup->DisplayPopup();
    // The listener is stored in the popup's event and runs later, so it holds a Ref and tests it
    // instead of relying on a raw this.
    Engine::Ref<LootDisplayer> self(this);
    popup->onHideEvent.AddListener([self, success] {
        if (self) self->Leave(success);
    });
}

void LootDisplayer::InitializeContent() {
    // GameEnded has already left when nothing can be listed, so this branch serves direct calls.
    if (RewardHasNoItems() && coins == 0) {
        onRewardEmptyEvent.Invoke();
        return;
    }
    Engine::GameObject* grid = lootGrid.Get();
    if (grid == nullptr) return;
    Engine::World& world = GetWorld();
    if (coins > 0)
        if (Engine::GameObject* model = itemDisplayModel.Get()) {
            Engine::GameObject& entry = world.Instantiate(*model, grid);
            // A copy of a hidden model would start hidden too, so each entry is switched on.
            entry.SetActive(true);
            if (auto* display = entry.GetComponent<ItemDisplay>()) display->Initialize(coins);
        }
    if (reward)
        for (const auto& item : reward->ListOfItems)
            if (Engine::GameObject* model = itemButtonModel.Get()) {
                Engine::GameObject& entry = world.Instantiate(*model, grid);
                entry.SetActive(true);
                if (auto* button = entry.GetComponent<ItemButton>()) button->Initialize(item, linkedInventory);
            }
    if (Engine::ScrollRect* scroll = lootScrollRect.Get()) {
        // The new entries change the content's size, so the layout is rebuilt before the scroll
        // position is set against it.
        if (scroll->content) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*scroll->content);
        scroll->SetNormalizedPosition({1, 1});
    }
}

void ItemDisplay::Initialize(int amount) {
    if (Engine::Text* t = itemAmount.Get()) t->text = std::to_string(amount);
}

void ItemButton::Initialize(Orvik::Inventory::InventoryItemPtr item, Engine::Ref<Orvik::Inventory::InventoryDisplayer> manager) {
    linkedItem_ = std::move(item);
    linkedManager_ = std::move(manager);
    // Without an item the entry keeps the model's look, and a click does nothing.
    if (!linkedItem_) return;
    if (Engine::Image* icon = itemIcon.Get()) {
        // An item without a picture hides the icon's object, so no blank image shows.
        icon->GetGameObject().SetActive(linkedItem_->ItemImage != nullptr);
        icon->sprite = linkedItem_->ItemImage;
        icon->preserveAspect = true;
    }
    if (Engine::Text* name = itemName.Get()) name->text = linkedItem_->ItemName;
}

void ItemButton::ClickOnButton() {
    if (auto* manager = linkedManager_.Get(); manager && linkedItem_) manager->ShowItemDetails(linkedItem_);
}

}  // namespace Orvik::Popups
