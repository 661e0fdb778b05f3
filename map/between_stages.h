// The between-stage content that comes with the player rather than with a scenario's
// documents: for each scenario (by name), for each stage (by name), pictures to open on the way
// to it, each at a place. Authored in one JSON file of the player's data folder,
// <data>/map/between-stages.json, its pictures in files beside it:
//   {"scenarios": [{"name": "...", "stages": [{"name": "...",
//       "contents": [{"picture": "between/view.png", "longitude": 6.1452, "latitude": 46.2001}]}]}]}
// A picture's path must stay inside the file's folder. What cannot be read is logged and left
// out; a missing file means no content.
#pragma once

#include <filesystem>
#include <vector>

#include "map/route_waypoints.h"

namespace Rovanter::Map {

std::vector<ScenarioSubPOI> LoadBetweenStages(const std::filesystem::path& file);
// The player's own file (under the app data folder).
std::filesystem::path BetweenStagesFile();

}  // namespace Rovanter::Map
