// A scene that shows the inventory screen with a small made-up inventory (two categories of
// owned items), so that its look can be checked and photographed.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/world.h"

namespace Rovanter {

inline constexpr const char* kInventoryPreviewSceneName = "InventoryPreview";
void RegisterInventoryPreviewScene(Engine::World& world);
inline constexpr std::array<std::string_view, 2> kInventoryPreviewViews = {"list", "item"};
// "list": the list with its first category unfolded; "item": an item's description.
bool OpenInventoryPreview(Engine::World& world, std::string_view view);

}  // namespace Rovanter
