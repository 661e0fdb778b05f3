// Builds the stage progress record from the scenario at the end of start-up, then restores the
// saved statuses. Stages are placed at index order - 1 as they come; an order that cannot be
// placed there (a gap, an order listed before a smaller one, zero or negative) is logged and
// the stage goes to the nearest end of the list, so every stage is kept and ascending orders
// still come out sorted.
#pragma once

#include <memory>

#include "content/scenario.h"
#include "progress/stage_map.h"

namespace Rovanter {

void InitializeStageMap(StageMap& stageMap, const Scenario& scenario, std::shared_ptr<SceneHistory> sceneHistory);

}  // namespace Rovanter
