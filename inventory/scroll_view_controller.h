// The scrolling list of category rows.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "inventory/category_controller.h"
#include "inventory/items_infos.h"

class ScrollViewController : public Engine::Cloneable<ScrollViewController> {
public:
    Engine::Ref<CategoryController> CategoryTemplate;  // an inactive row copied for each category
    Engine::Ref<Engine::RectTransform> Content;

    void InitScrollView(const Orvik::Inventory::ListOfItemsInfos& list, const Orvik::Inventory::ItemAction& action);
    void ClearScrollView();
};
