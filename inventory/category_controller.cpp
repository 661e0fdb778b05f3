/*
 * Fills one category row from its data and folds its item rows in and out. InitCategory writes the
 * header, then makes a copy of the item template for each owned item and keeps it in
 * listOfItemRows; OnFoldoutClicked later switches those same copies on and off. InitCategory adds
 * to the list without clearing it, so it expects one call per fresh row.
 */
#include "inventory/category_controller.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "progress/scenario_progress_context.h"

void CategoryController::OnCreate() {
    // A copied row must fold itself, not the template it was copied from.
    if (FoldOutButton) FoldOutButton->onClick.AddListener(this, &CategoryController::OnFoldoutClicked);
}

void CategoryController::InitCategory(const Orvik::Inventory::ItemAction& action, const Orvik::Inventory::ItemsInfosPtr& info) {
    // Without data the row keeps whatever its template showed.
    if (!info) return;
    if (CategoryText) CategoryText->text = info->CategoryItem ? info->CategoryItem->CategoryName : std::string();
    if (CategoryImage) {
        CategoryImage->sprite = info->CategoryItem ? info->CategoryItem->CategoryImage : nullptr;
        // A category without a picture shows none, rather than a blank square.
        CategoryImage->color.a = CategoryImage->sprite ? 1.0f : 0.0f;
    }
    // The arrow built with the row stays when no scenario is running or it brings no icon.
    if (DropdownImage)
        if (auto* context = Rovanter::IScenarioProgressContext::Current())
            if (auto icon = context->ScenarioDropdownSprite()) DropdownImage->sprite = icon;
    if (!ItemTemplate || !ItemsParent) return;
    for (const auto& item : info->ListOfItems) {
        // Ownership is read once here: an item gained later appears only in a newly built row.
        if (!item || item->ItemQuantity <= 0) continue;
        ItemController& row = GetWorld().Instantiate(*ItemTemplate, &ItemsParent->GetGameObject());
        row.InitItem(action, item);
        // Hidden to agree with foldoutState, which starts false.
        row.GetGameObject().SetActive(false);
        listOfItemRows.emplace_back(row);
    }
}

void CategoryController::OnFoldoutClicked() {
    foldoutState = !foldoutState;
    if (FoldOutButton)
        if (auto* arrow = FoldOutButton->GetComponent<Engine::RectTransform>())
            arrow->localRotationZ = std::fmod(arrow->localRotationZ + 180.0f, 360.0f);
    for (auto& row : listOfItemRows)
        if (row) row->GetGameObject().SetActive(foldoutState);
    // Switching item rows changes the height of this row, so its layout is redone at once.
    if (auto* rect = GetComponent<Engine::RectTransform>()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}
