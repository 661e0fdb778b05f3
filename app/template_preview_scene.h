// The scene template's look, checked (and photographed) with any of its popups open: the lantern
// game's scene under the name "TemplatePreview", with a few rewards for the loot popup to list.
#pragma once

#include <string_view>

#include "engine/core/world.h"
#include "minigames/framework/game_registry.h"

namespace Rovanter {

inline constexpr const char* kTemplatePreviewSceneName = "TemplatePreview";
// The game whose scene the preview shows.
inline constexpr std::string_view kTemplatePreviewGameType = "Lantern";
// False (and nothing registered) when `games` has no game of that type.
bool RegisterTemplatePreviewScene(Engine::World& world, const GameRegistry& games);
// Opens one popup of the loaded preview: "tutorial", "win", "lose", "loot" or "pass".
bool OpenPreviewPopup(Engine::World& world, std::string_view popup);

}  // namespace Rovanter
