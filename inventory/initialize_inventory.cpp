/*
 * Rebuilds the inventory's catalogue from the scenario's loot, walking stages, scenes and loot in
 * order, and links each loot to its item. Load comes last because it derives the play-time copies
 * from the finished catalogue and then lays the saved quantities over them.
 */
#include "inventory/initialize_inventory.h"

#include "engine/core/log.h"

namespace Orvik::Inventory {

void InitializeInventory(Inventory& inventory, Rovanter::Scenario& scenario, Engine::SpritePtr categoryIcon,
                         const std::function<Engine::TexturePtr(const Rovanter::Loot&)>& picture) {
    inventory.InitDictionary();
    // Emptied first, so that starting a scenario again does not add its items twice.
    inventory.DictionaryOfItemList->dictionary.Clear();
    inventory.ListOfItemInfos.ListOfInfos.clear();
    inventory.listOfUnlockedReward.clear();
    for (Rovanter::Stage& stage : scenario.stages) {
        for (Rovanter::Scene& scene : stage.scenes) {
            for (Rovanter::Loot& loot : scene.lootList) {
                // All loot without a category shares one category with an empty name.
                std::string categoryName = loot.category.value_or(std::string());
                CategoryItemPtr category = inventory.GetCategoryItem(categoryName);
                if (!category) {
                    category = std::make_shared<CategoryItem>(CategoryItem{categoryName, categoryIcon});
                    inventory.DictionaryOfItemList->dictionary.Set(category, {});
                }
                Engine::SpritePtr image;
                // A loot without a picture still gets its item, with a null image.
                if (Engine::TexturePtr texture = picture ? picture(loot) : nullptr)
                    image = Engine::Sprite::Create(texture, Engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                                                   {0.5f, 0.5f}, 100);
                else
                    Engine::Log::Error("DIRTYFIX: texture is null");
                InventoryItemPtr item = InventoryItem::CreateInstance(loot.name.value_or(std::string()), categoryName, image,
                                                                      loot.isAvailableAtStart ? 1 : 0, loot.description.value_or(std::string()));
                // Find cannot fail: the key was either found in this dictionary or just added to
                // it.
                inventory.DictionaryOfItemList->dictionary.Find(category)->ListOfInventoryItems.push_back(item);
                // The loot holds the catalogue item, not the copy whose quantity changes in play.
                loot.inventoryItem = item;
            }
        }
    }
    inventory.Load();
}

}  // namespace Orvik::Inventory
