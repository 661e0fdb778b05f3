#include "inventory/scroll_view_controller.h"

#include "engine/core/world.h"
#include "engine/ui/layout.h"

void ScrollViewController::InitScrollView(const Orvik::Inventory::ListOfItemsInfos& list, const Orvik::Inventory::ItemAction& action) {
    ClearScrollView();
    if (!CategoryTemplate || !Content) return;
    for (const auto& infos : list.ListOfInfos) {
        CategoryController& row = GetWorld().Instantiate(*CategoryTemplate, &Content->GetGameObject());
        row.GetGameObject().SetActive(true);
        row.InitCategory(action, infos);
    }
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*Content);
}

void ScrollViewController::ClearScrollView() {
    if (!Content) return;
    // Destruction waits for the end of the frame; hidden at once, the old rows neither show
    // nor take space in a list refilled in the same frame.
    for (const auto& child : Content->GetGameObject().Children()) {
        if (child->IsDestroyPending()) continue;
        child->SetActive(false);
        GetWorld().Destroy(child.get());
    }
}
