// Values several configuration steps read the same way from a scene record: its caption in the
// scenario's language, a picture asset named by its key, and a grid of rows and columns. Each
// bad value gets one warning naming the step, the scene and the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "configuration/scenario_updater.h"
#include "engine/render/sprite.h"

namespace Rovanter::Configuration {

// The "Text" asset whose key equals `key`, in the scenario's language; none without one.
std::optional<std::string> SceneText(ScenarioUpdater& updater, std::string_view key);

// A sprite over the whole picture of the asset whose key equals `key` (pivot at the centre, 100
// pixels per unit); none when the scene has no such picture, and none with a warning when its
// file cannot be read.
Engine::SpritePtr ScenePicture(ScenarioUpdater& updater, std::string_view key, std::string_view step);

// Rows and columns from the scene's gridDefinition "[rows,columns]" (each truncated toward zero).
// A missing or malformed grid, or one with no cell, keeps `fallback`; a side over `largest`
// is brought down to it.
struct GridSize {
    int rows = 0, columns = 0;
};
GridSize SceneGrid(ScenarioUpdater& updater, std::string_view step, GridSize fallback, int largest);

}  // namespace Rovanter::Configuration
