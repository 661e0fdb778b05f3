/*
 * Fills the description card from either kind of item record and then switches its own object on;
 * going back only switches it off, so the last texts stay in place until another item is shown.
 */
#include "inventory/item_description_controller.h"

void ItemDescriptionController::InitItemDescription(const Orvik::Inventory::InventoryItemInfos& item) {
    Show(item.ItemImage, item.ItemName, item.ItemDescription);
}

void ItemDescriptionController::InitItemDescription(const Orvik::Inventory::InventoryItem& item) {
    Show(item.ItemImage, item.ItemName, item.ItemDescription);
}

void ItemDescriptionController::Show(const Engine::SpritePtr& picture, const std::string& name, const std::string& description) {
    float width = 0, height = 0;
    if (picture && picture->texture) {
        width = static_cast<float>(picture->texture->Width());
        height = static_cast<float>(picture->texture->Height());
    }
    if (ImageObjectImage) {
        // A picture without pixels has no aspect ratio to scale by: it is treated as none.
        bool shown = picture && width > 0 && height > 0;
        // Without a usable picture the whole image object is hidden, so the previous item's sprite
        // does not linger beside the new texts.
        ImageObjectImage->GetGameObject().SetActive(shown);
        if (shown) {
            ImageObjectImage->sprite = picture;
            if (ImageLayoutElement) {
                ImageLayoutElement->preferredWidth = UpscaleImage ? kUpscaledWidth : width;
                // The height keeps the texture's aspect ratio: 800 x 400 becomes 1300 x 650 when
                // upscaled and stays 800 x 400 otherwise.
                ImageLayoutElement->preferredHeight = UpscaleImage ? kUpscaledWidth * height / width : height;
            }
        }
    }
    if (TextObjectName) TextObjectName->text = name;
    if (TextObjectDescription) TextObjectDescription->text = description;
    GetGameObject().SetActive(true);
}

void ItemDescriptionController::OnPreviousButtonClicked() { GetGameObject().SetActive(false); }
