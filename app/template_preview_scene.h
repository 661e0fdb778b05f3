// A game scene that shows the scene template around a tiny tap game, so that the template's
// look can be checked (and photographed) with any of its popups open.
#pragma once

#include <string_view>

#include "engine/app/harness.h"
#include "engine/core/world.h"

namespace Rovanter {

inline constexpr const char* kTemplatePreviewSceneName = "TemplatePreview";
void RegisterTemplatePreviewScene(Engine::World& world);
// Opens one popup of the loaded preview: "tutorial", "win", "lose", "loot" or "pass".
bool OpenPreviewPopup(Engine::World& world, std::string_view popup);
// Plays the loaded preview through touches: closes the tutorial, lights every lantern, goes on
// from the win popup. True when the game was won.
bool SolveTemplatePreview(Engine::Harness& h);

}  // namespace Rovanter
