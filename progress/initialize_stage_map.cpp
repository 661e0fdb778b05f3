/*
 * Fills a stage map from a scenario: first the settings, then one entry per stage with its
 * starting status, inserted by its order. The saved statuses are loaded last, over the starting
 * ones, because loading looks up the entries by name and needs the full list.
 */
#include "progress/initialize_stage_map.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Rovanter {

void InitializeStageMap(StageMap& stageMap, const Scenario& scenario, std::shared_ptr<SceneHistory> sceneHistory) {
    stageMap.SceneHistory = std::move(sceneHistory);
    stageMap.SaveFileName = scenario.name.value_or(std::string());
    stageMap.Geolocalized = scenario.isMapBased;
    stageMap.LockedByGeofencing = scenario.isLocationBased;
    stageMap.MustBeCompletedInOrder = !scenario.isFreeOrder;
    // Starts from a new empty list, so stages of an earlier build do not remain.
    auto& stages = stageMap.Stages.emplace();
    for (const Stage& stage : scenario.stages) {
        auto entry = std::make_shared<LocalizedStage>();
        entry->Name = stage.name.value_or(std::string());
        const Scene* entryScene = stage.Item(1);
        entry->SceneToLoad = entryScene ? entryScene->key.value_or(std::string()) : std::string();
        entry->GeoPosition = ::GeoPosition(stage.x, stage.y);
        // In a free-order scenario all stages start open; otherwise only order 1 is open and the
        // others start locked.
        if (!stageMap.MustBeCompletedInOrder)
            entry->Status = StageStatus::NotSolved;
        else
            entry->Status = stage.order == 1 ? StageStatus::NextToSolve : StageStatus::Locked;
        // Widened to 64 bits before the subtraction, so that even the smallest order cannot
        // overflow.
        int64_t index = static_cast<int64_t>(stage.order) - 1;
        int64_t size = static_cast<int64_t>(stages.size());
        if (index < 0 || index > size) {
            Engine::Log::Warning("[InitializeStageMap] stage \"" + entry->Name + "\" has order " + std::to_string(stage.order) +
                                 ", which cannot be placed after " + std::to_string(size) + " stages; it is placed at the " +
                                 (index < 0 ? "start" : "end"));
            // With one stage placed, order 5 gives index 4 and is clamped to 1, the end; order 0
            // gives -1 and goes to 0.
            index = std::clamp<int64_t>(index, 0, size);
        }
        stages.insert(stages.begin() + index, std::move(entry));
    }
    stageMap.Load();
}

}  // namespace Rovanter
