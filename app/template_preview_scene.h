// A game scene that shows the scene template around a tiny tap game, so that the template's
// look can be checked (and photographed) with any of its popups open.
#pragma once

#include <array>
#include <string_view>

#include "engine/app/harness.h"
#include "engine/core/world.h"

namespace Rovanter {

inline constexpr const char* kTemplatePreviewSceneName = "TemplatePreview";
void RegisterTemplatePreviewScene(Engine::World& world);
inline constexpr std::array<std::string_view, 5> kPreviewPopups = {"tutorial", "win", "lose", "loot", "pass"};
// Opens one popup of the loaded preview: one of kPreviewPopups.
bool OpenPreviewPopup(Engine::World& world, std::string_view popup);
// True once that popup is open and its opening animation has played to the end.
bool PreviewPopupShown(Engine::World& world, std::string_view popup);
// Plays the loaded preview through touches: closes the tutorial, lights every lantern, goes on
// from the win popup. True when the game was won.
bool SolveTemplatePreview(Engine::Harness& h);

}  // namespace Rovanter
