// The stage progress record: for every stage of the running scenario, whether the player may
// enter it, is in it or has solved it, saved after every change so a scenario can be resumed.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "progress/localized_stage.h"
#include "progress/scene_history.h"

namespace Rovanter {

class StageMap {
public:
    // One entry per stage, index = order - 1; absent until the record is built.
    std::optional<std::vector<std::shared_ptr<LocalizedStage>>> Stages;
    std::shared_ptr<Rovanter::SceneHistory> SceneHistory;
    std::string SaveFileName = "ScenarioName";
    bool Initialized = false;
    Engine::TexturePtr LockedTexture, NotSolvedTexture, InRangeTexture, CurrentlyVisitedTexture, SolvedTexture;
    bool Geolocalized = false;
    bool LockedByGeofencing = false;
    bool MustBeCompletedInOrder = false;
    bool Replayable = false;

    void SetAsNextStageToSolve(LocalizedStage& stage);
    void StageSolved(LocalizedStage& stage);
    void SetCurrentStageSolved();
    // Ends any visit in progress (the visited stage falls back), then enters `stage`.
    void GoToStage(LocalizedStage& stage);
    void LeaveStage(LocalizedStage& stage);
    void Save();
    void Load();
    bool IsScenarioFinished() const;
    void ResetStageMap();

    static std::string GetFullPathWithoutExtension(const std::string& path);
    static std::optional<std::filesystem::path> SaveFilePath();

private:
    void GoToMap();
};

}  // namespace Rovanter
