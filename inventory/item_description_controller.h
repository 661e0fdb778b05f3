// The description view of one item: its picture, name and text.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "inventory/inventory_item.h"

class ItemDescriptionController : public Engine::Cloneable<ItemDescriptionController> {
public:
    Engine::Ref<Engine::Text> TextObjectName;
    Engine::Ref<Engine::Text> TextObjectDescription;
    Engine::Ref<Engine::Image> ImageObjectImage;
    // May be empty: the sprite is then still set, but no preferred size is.
    Engine::Ref<Engine::LayoutElement> ImageLayoutElement;
    bool UpscaleImage = false;  // show every picture 1300 wide

    // Also the factor for the height, which follows from the texture's ratio.
    static constexpr float kUpscaledWidth = 1300;

    // Both overloads pass the same three fields to Show, which also activates the object.
    void InitItemDescription(const Orvik::Inventory::InventoryItemInfos& item);
    void InitItemDescription(const Orvik::Inventory::InventoryItem& item);
    // Hides the view without clearing its contents.
    void OnPreviousButtonClicked();

private:
    void Show(const Engine::SpritePtr& picture, const std::string& name, const std::string& description);
};
