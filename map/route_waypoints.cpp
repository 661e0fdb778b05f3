/*
 * Keeps the visit states of a route's points in a save file, and places the markers that lead to
 * the next stage. Save and Load match states to points by their place in the list. BetweenPOI
 * looks up its contents once, at start, by scenario name and then by stage name, and a click on
 * one of its markers opens the DisplayBetweenPOIContent panel.
 */
#include "map/route_waypoints.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "progress/save_file.h"
#include "progress/scenario_progress_context.h"

namespace Rovanter::Map {
namespace fs = std::filesystem;

// The route's own folder comes first, then that of the running scenario. With neither, the path is
// the bare file name, relative to the working directory.
fs::path RouteWaypoints::FilePath() const {
    fs::path base = folder;
    if (base.empty())
        if (IScenarioProgressContext* context = IScenarioProgressContext::Current()) base = context->PersistentDataFolder();
    return base / SafeFileName(saveFileName);
}

// The point takes the route's textures as they are now; setting others on the route later does not
// change it. It starts disabled and unvisited.
void RouteWaypoints::AddPoint(double longitude, double latitude) {
    RoutePoint point;
    point.GeoPosition = ::GeoPosition(longitude, latitude);
    point.UnvisitedTexture = UnvisitedTexture;
    point.VisitedTexture = VisitedTexture;
    point.NextLocationTexture = NextLocationTexture;
    point.NextLocationInRangeTexture = NextLocationInRangeTexture;
    RoutePoints->push_back(std::move(point));
}

// Both routes work on one list and one save file, so a point added or a state changed through
// either shows in the other.
std::shared_ptr<RouteWaypoints> RouteWaypoints::CreateInstance(const RouteWaypoints& route) {
    auto copy = std::make_shared<RouteWaypoints>();
    copy->RoutePoints = route.RoutePoints;  // shared, not copied
    copy->UnvisitedTexture = route.UnvisitedTexture;
    copy->VisitedTexture = route.VisitedTexture;
    copy->NextLocationTexture = route.NextLocationTexture;
    copy->saveFileName = route.saveFileName;
    copy->folder = route.folder;
    return copy;
}

void RouteWaypoints::Save() {
    SavePositionState state;
    // No name or coordinate is stored with a state, so reordering the points of a route makes an
    // older file apply to the wrong ones.
    for (const RoutePoint& p : *RoutePoints) state.StateList.push_back({p.WaypointIsEnable, p.PositionState});
    const fs::path path = FilePath();
    Engine::Log::Info("[Save]SaveFilePath: " + PathText(path));
    WriteSaveFile(path, state);
}

void RouteWaypoints::Load() {
    if (!CheckIfSaveFileExist()) return;
    const fs::path path = FilePath();
    Engine::Log::Info("[Load]SaveFilePath: " + PathText(path));
    auto read = ReadSaveFile<SavePositionState>(path);
    if (read.status != SaveReadStatus::Read) return;
    // Stops at the shorter of the two lists: with 3 saved states and 5 points, the last two points
    // keep the values they have.
    for (std::size_t i = 0; i < read.value.StateList.size() && i < RoutePoints->size(); ++i) {
        (*RoutePoints)[i].WaypointIsEnable = read.value.StateList[i].WaypointIsEnable;
        (*RoutePoints)[i].PositionState = read.value.StateList[i].WaypointState;
    }
}

bool RouteWaypoints::CheckIfSaveFileExist() const {
    std::error_code ec;
    // The error_code overload returns false on a file system error instead of throwing.
    return fs::is_regular_file(FilePath(), ec);
}

// Removes just the file; the points in memory keep their states.
void RouteWaypoints::ResetRouteWaypoints() {
    if (CheckIfSaveFileExist()) DeleteSaveFile(FilePath());
}

void DisplayBetweenPOIContent::DisplaySubPOIContent(const SubPOIContent& content) {
    if (Engine::Image* image = Image.Get()) image->sprite = content.Image;
    // Shown after the sprite is set, so the panel does not appear with the previous picture.
    GetGameObject().SetActive(true);
}

void DisplayBetweenPOIContent::HideSubPOIContent() { GetGameObject().SetActive(false); }

void BetweenPOI::OnStart() {
    stageMap = GetWorld().GetService<Rovanter::StageMap>();
    std::string name = scenarioName;
    if (name.empty())
        if (IScenarioProgressContext* context = IScenarioProgressContext::Current()) name = context->ScenarioName();
    const ScenarioSubPOI* entry = nullptr;
    for (const auto& s : ListOfScenarioSubPOI)
        if (s.name == name) {
            entry = &s;
            break;
        }
    if (entry == nullptr) {
        Engine::Log::Error("No ScenarioSubPOI found with name: " + name);
        return;
    }
    // A scenario that may be solved in any order has no single next stage, so this ends without an
    // error.
    if (stageMap == nullptr || !stageMap->MustBeCompletedInOrder || !stageMap->Stages) return;
    const LocalizedStage* next = nullptr;
    for (const auto& stage : *stageMap->Stages)
        if (stage && stage->Status == StageStatus::NextToSolve) {
            next = stage.get();
            break;
        }
    if (next == nullptr) {
        Engine::Log::Error("No Stage set as NextToSolve");
        return;
    }
    const SubPOI* contents = nullptr;
    for (const auto& sub : entry->ListOfSubPOI)
        if (sub.name == next->Name) {
            // The names must match exactly, as this is the sole link between the contents and the
            // stage.
            contents = &sub;
            break;
        }
    if (contents == nullptr) {
        Engine::Log::Error("No SubPOI found with name: " + next->Name);
        return;
    }
    TiledMap* m = map.Get();
    if (m == nullptr) return;
    for (const SubPOIContent& content : contents->ListOfSubPOIContent) {
        MarkerPtr marker = m->AddMarker({content.GeoPosition.x, content.GeoPosition.y}, "", SubPOIMarkerTexture);
        marker->scale = MarkerScale;
        // The content is captured by copy, so a click does not depend on the list staying
        // unchanged. The component is captured as a pointer and must still exist when the marker
        // is clicked; the panel is looked up at that moment.
        marker->OnClick.AddListener([this, content] {
            if (auto* panel = DisplayBetweenPOIContent.Get()) panel->DisplaySubPOIContent(content);
        });
        markers_.push_back(marker);
    }
}

}  // namespace Rovanter::Map
