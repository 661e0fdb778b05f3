/*
 * Tracks the status of each stage as it is entered, left or solved, and writes names and statuses
 * to the scenario's save file after these changes. Load puts the saved statuses back onto a list
 * that was already built, matching by name. Until that list exists, Save and Load do nothing.
 * Moves to the map or to a stage go through SceneHistory, when one is set.
 */
#include "progress/stage_map.h"

#include <algorithm>

#include "engine/core/log.h"
#include "progress/save_file.h"

namespace Rovanter {

namespace {
std::string PathOrNone(const std::optional<std::filesystem::path>& path) { return path ? PathText(*path) : std::string(); }
bool IsVisited(StageStatus s) {
    return s == StageStatus::CurrentlyVisitedNotSolvedYet || s == StageStatus::CurrentlyVisitesAlreadySolved;
}
}  // namespace

std::optional<std::filesystem::path> StageMap::SaveFilePath() { return ScenarioSaveFilePath("_StageMap"); }

void StageMap::GoToMap() {
    if (SceneHistory) SceneHistory->GoToMapScene();
}

void StageMap::SetAsNextStageToSolve(LocalizedStage& stage) {
    stage.Status = StageStatus::NextToSolve;
    Save();
}

void StageMap::StageSolved(LocalizedStage& stage) {
    stage.Status = StageStatus::Solved;
    // Saved before the move to the map, so the file already has the solved status when the scene
    // change is requested.
    Save();
    GoToMap();
}

// Solves whichever stage is being visited, for callers that do not hold it; unlike StageSolved, it
// does not go to the map.
void StageMap::SetCurrentStageSolved() {
    if (Stages)
        for (auto& entry : *Stages)
            if (entry && IsVisited(entry->Status)) entry->Status = StageStatus::Solved;
    Save();
}

void StageMap::GoToStage(LocalizedStage& stage) {
    // Ends earlier visits first, so that only the stage entered below is marked as visited. If
    // that stage was itself being visited, it drops back to an open or solved status here and the
    // switch marks it again; the other order would undo the new mark.
    if (Stages) {
        for (auto& entry : *Stages) {
            if (!entry) continue;
            if (entry->Status == StageStatus::CurrentlyVisitesAlreadySolved)
                entry->Status = StageStatus::Solved;
            else if (entry->Status == StageStatus::CurrentlyVisitedNotSolvedYet)
                entry->Status = MustBeCompletedInOrder ? StageStatus::NextToSolve : StageStatus::NotSolved;
        }
    }
    switch (stage.Status) {
        case StageStatus::NotSolved:
        case StageStatus::NextToSolve:
        case StageStatus::InRange: stage.Status = StageStatus::CurrentlyVisitedNotSolvedYet; break;
        // A solved stage gets its own visited status, so that visiting it again does not lose the
        // fact that it was solved.
        case StageStatus::Solved: stage.Status = StageStatus::CurrentlyVisitesAlreadySolved; break;
        default: break;  // a locked stage stays locked
    }
    Save();
    if (SceneHistory) SceneHistory->GoToStage(stage);
}

// A stage that is not being visited keeps its status, but the save and the move to the map still
// happen.
void StageMap::LeaveStage(LocalizedStage& stage) {
    if (stage.Status == StageStatus::CurrentlyVisitedNotSolvedYet)
        stage.Status = StageStatus::NotSolved;
    else if (stage.Status == StageStatus::CurrentlyVisitesAlreadySolved)
        stage.Status = StageStatus::Solved;
    Save();
    GoToMap();
}

void StageMap::Save() {
    // Before the record is built there is nothing to save, and an empty list written now
    // would erase the progress that the coming build is about to load.
    if (!Stages) return;
    std::vector<StageSaveFile> saved;
    // Only the name and the status are stored; scene and position come from the scenario at each
    // build.
    for (const auto& entry : *Stages)
        if (entry) saved.push_back({entry->Name, entry->Status});
    auto path = SaveFilePath();
    Engine::Log::Info("SaveFilePath: " + PathOrNone(path));
    if (path) WriteSaveFile(*path, saved);
}

void StageMap::Load() {
    if (!Stages) return;
    auto path = SaveFilePath();
    Engine::Log::Info("[Load]SaveFilePath: " + PathOrNone(path));
    if (!path) return;
    auto read = ReadSaveFile<std::vector<StageSaveFile>>(*path);
    // With a missing or unreadable file, the statuses set by the build stand.
    if (read.status != SaveReadStatus::Read) return;
    for (auto& entry : *Stages) {
        if (!entry) continue;
        // The first record with the name wins. A stage without a record keeps its starting status,
        // and a record that matches no stage is ignored, so renaming a stage loses its saved
        // progress.
        auto match = std::find_if(read.value.begin(), read.value.end(),
                                  [&](const StageSaveFile& s) { return s.StageName && *s.StageName == entry->Name; });
        if (match != read.value.end()) entry->Status = match->Status;
    }
}

bool StageMap::IsScenarioFinished() const {
    // No list counts as finished, and so does an empty one, for which all_of is true.
    if (!Stages) return true;
    return std::all_of(Stages->begin(), Stages->end(), [](const auto& entry) {
        return !entry || entry->Status == StageStatus::Solved || entry->Status == StageStatus::CurrentlyVisitesAlreadySolved;
    });
}

void StageMap::ResetStageMap() {
    Engine::Log::Info("Reset StageMap");
    if (!Stages) return;
    // The list stays present but empty, so a Save after this writes an empty record.
    Stages->clear();
    Initialized = false;
    if (auto path = SaveFilePath()) DeleteSaveFile(*path);
}

std::string StageMap::GetFullPathWithoutExtension(const std::string& path) {
    std::filesystem::path p(path);
    // Only the last extension goes: "maps/a.b.png" gives "maps/a.b".
    return p.parent_path().generic_string() + "/" + p.stem().string();
}

}  // namespace Rovanter
