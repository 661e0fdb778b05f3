#include <cmath>

#include "engine/app/harness.h"
#include "map/location_service.h"
#include "map/map_controller.h"

namespace Rovanter::Map {
namespace {

// The stage a player would go to next: the one being visited, in range, next to solve, then
// any other left to do.
LocalizedStage* NextStage(const Rovanter::StageMap& stageMap) {
    if (!stageMap.Stages) return nullptr;
    for (StageStatus wanted : {StageStatus::CurrentlyVisitedNotSolvedYet, StageStatus::InRange, StageStatus::NextToSolve, StageStatus::NotSolved})
        for (const auto& stage : *stageMap.Stages)
            if (stage && stage->Status == wanted) return stage.get();
    return nullptr;
}

// Walks the device position to the stage, a few metres a fix, as a player's phone would report.
void WalkTo(Engine::Harness& h, LonLat to) {
    LocationService& location = LocationService::Of(h.world());
    LonLat at = location.HasPosition() ? location.Position() : Offset(to, 120, 200);
    for (int step = 0; step < 400; ++step) {
        const double metres = HaversineKm(at, to) * 1000;
        if (metres < 2) break;
        const double heading = std::atan2(to.longitude - at.longitude, (to.latitude - at.latitude) / std::cos(at.latitude * 3.14159265 / 180)) *
                               180 / 3.14159265;
        at = Offset(at, std::min(metres, 6.0), heading);
        location.Report({at, 4, heading});
        h.Seconds(0.1f);
    }
}

bool PlayLocalized(Engine::Harness& h, MapController& map) {
    if (map.StageMap == nullptr) return false;
    LocalizedStage* stage = NextStage(*map.StageMap);
    if (stage == nullptr) return false;
    if (map.StageMap->LockedByGeofencing && map.ActionsOf(*stage) == 0) {
        WalkTo(h, {stage->GeoPosition.Longitude, stage->GeoPosition.Latitude});
        if (!h.Until([&] { return map.ActionsOf(*stage) > 0; }, 5)) return false;
        h.Seconds(0.3f);  // the view settles on the player and the stage
    }
    // The re-centre button brings the player and the stage into view, as a player would use it.
    if (map.recentre) {
        h.Tap(map.recentre->GetGameObject());
        h.Frames(2);
    }
    MarkerPtr marker = map.MarkerOf(*stage);
    if (!marker || !marker->object || map.ActionsOf(*stage) == 0) return false;
    h.Snapshot("map");
    return h.Tap(*marker->object);
}

bool PlayList(Engine::Harness& h, StageListMap& list) {
    for (const auto& button : list.Buttons()) {
        if (!button || !button->LinkedStage) continue;
        for (Engine::Button* b : {button->CurrentlyVisitedButton.Get(), button->NotSolvedButton.Get()})
            if (b && b->GetGameObject().ActiveInHierarchy() && b->interactable) {
                h.Snapshot("map");
                return h.Tap(b->GetGameObject());
            }
    }
    return false;
}

}  // namespace

// Enters the next stage as a player would: in a geofenced scenario the phone walks there first.
// False when no stage is left to enter.
bool Solve(Engine::Harness& h) {
    h.Frames(2);  // markers and buttons are made when the scene starts
    if (auto* map = h.world().FindObjectOfType<MapController>()) return PlayLocalized(h, *map);
    if (auto* list = h.world().FindObjectOfType<StageListMap>()) return PlayList(h, *list);
    return false;
}

}  // namespace Rovanter::Map
