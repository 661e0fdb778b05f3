// One category row of the inventory list: a header with the category's icon, name and fold
// arrow, and under it the rows of the owned items, shown only while the row is unfolded.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "inventory/item_controller.h"
#include "inventory/items_infos.h"

class CategoryController : public Engine::Cloneable<CategoryController> {
public:
    Engine::Ref<Engine::Button> FoldOutButton;
    Engine::Ref<ItemController> ItemTemplate;  // an inactive row copied for each owned item
    Engine::Ref<Engine::RectTransform> ItemsParent;
    Engine::Ref<Engine::Image> CategoryImage;
    Engine::Ref<Engine::Text> CategoryText;
    Engine::Ref<Engine::Image> DropdownImage;

    void InitCategory(const Orvik::Inventory::ItemAction& action, const Orvik::Inventory::ItemsInfosPtr& info);
    void OnFoldoutClicked();

    bool FoldoutState() const { return foldoutState; }
    const std::vector<Engine::Ref<ItemController>>& ItemRows() const { return listOfItemRows; }

protected:
    void OnCreate() override;

private:
    std::vector<Engine::Ref<ItemController>> listOfItemRows;
    bool foldoutState = false;
};
