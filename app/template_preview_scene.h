// The scene template's look, checked (and photographed) with any of its popups open: the lantern
// game's scene under the name "TemplatePreview", with a few rewards for the loot popup to list.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "minigames/framework/game_registry.h"

namespace Rovanter {

inline constexpr const char* kTemplatePreviewSceneName = "TemplatePreview";
// The game whose scene the preview shows.
inline constexpr std::string_view kTemplatePreviewGameType = "Lantern";
// False (and nothing registered) when `games` has no game of that type.
bool RegisterTemplatePreviewScene(Engine::World& world, const GameRegistry& games);
inline constexpr std::array<std::string_view, 5> kPreviewPopups = {"tutorial", "win", "lose", "loot", "pass"};
// Opens one popup of the loaded preview: one of kPreviewPopups.
bool OpenPreviewPopup(Engine::World& world, std::string_view popup);
// True once that popup is open and its opening animation has played to the end.
bool PreviewPopupShown(Engine::World& world, std::string_view popup);

}  // namespace Rovanter
