#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/harness.h"
#include "map/location_service.h"
#include "map/map_controller.h"
#include "map/route_waypoints.h"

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

double HeadingDegrees(LonLat from, LonLat to) {
    return std::atan2(to.longitude - from.longitude, (to.latitude - from.latitude) / std::cos(from.latitude * 3.14159265 / 180)) * 180 /
           3.14159265;
}

// Walks the device position to `to` in a straight line, a few metres a fix, as a player's phone
// would report; `done` ends the walk early.
template <class Done>
LonLat WalkStraight(Engine::Harness& h, LonLat at, LonLat to, Done done, double accuracyMetres = 12) {
    LocationService& location = LocationService::Of(h.world());
    for (int step = 0; step < 400 && !done(); ++step) {
        const double metres = HaversineKm(at, to) * 1000;
        if (metres < 2) break;
        const double heading = HeadingDegrees(at, to);
        at = Offset(at, std::min(metres, 6.0), heading);
        location.Report({at, accuracyMetres, heading});
        h.Seconds(0.1f);
    }
    return at;
}

// The recorded walk of a --location track: the rehearsal follows it (it does not wait for it:
// the scenes between two stages take their own time), so the track stops playing by itself.
struct RecordedWalkPath {
    std::vector<LocationFix> points;
};
std::vector<LocationFix>& RecordedWalk(Engine::World& world, LocationService& location) {
    std::vector<LocationFix>& walk = world.Service<RecordedWalkPath>().points;
    if (const auto* track = dynamic_cast<const TrackReplaySource*>(location.Source())) {
        walk.clear();
        for (const auto& step : track->Steps()) walk.push_back(step.fix);
        location.SetSource(std::make_unique<ScriptedLocationSource>());
    }
    return walk;
}

// Walks to the stage until `arrived`: along the recorded walk from its point nearest the player
// when there is one, then straight on.
template <class Arrived>
void WalkTo(Engine::Harness& h, LonLat to, Arrived arrived) {
    LocationService& location = LocationService::Of(h.world());
    const std::vector<LocationFix>& walk = RecordedWalk(h.world(), location);
    LonLat at = location.HasPosition() ? location.Position() : walk.empty() ? Offset(to, 120, 200) : walk.front().position;
    double accuracy = 12;  // a phone's usual accuracy under trees
    if (!walk.empty()) {
        std::size_t from = 0;
        for (std::size_t i = 1; i < walk.size(); ++i)
            if (HaversineKm(walk[i].position, at) < HaversineKm(walk[from].position, at)) from = i;
        for (std::size_t i = from; i < walk.size() && !arrived(); ++i) {
            accuracy = walk[i].accuracyMetres;
            at = WalkStraight(h, at, walk[i].position, arrived, accuracy);
        }
    }
    WalkStraight(h, at, to, arrived, accuracy);
}

// Opens the first picture on the way to the stage, as a curious walker would, and closes it.
void LookAtContentOnTheWay(Engine::Harness& h) {
    auto* between = h.world().FindObjectOfType<BetweenPOI>();
    if (between == nullptr || between->Markers().empty() || !between->Markers().front()->object) return;
    DisplayBetweenPOIContent* panel = between->DisplayBetweenPOIContent.Get();
    if (panel == nullptr || !h.Tap(*between->Markers().front()->object)) return;
    h.Frames(2);
    if (!panel->GetGameObject().ActiveSelf()) return;
    h.Snapshot("map-content");
    if (auto* close = panel->GetGameObject().GetComponentInChildren<Engine::Button>()) h.Tap(close->GetGameObject());
    h.Frames(1);
}

bool PlayLocalized(Engine::Harness& h, MapController& map) {
    if (map.StageMap == nullptr) return false;
    LocalizedStage* stage = NextStage(*map.StageMap);
    if (stage == nullptr) return false;
    if (map.StageMap->LockedByGeofencing && map.ActionsOf(*stage) == 0) {
        const LonLat at{stage->GeoPosition.Longitude, stage->GeoPosition.Latitude};
        // A picture on the way, the stage still ahead; then on to it.
        LocationService& location = LocationService::Of(h.world());
        WalkTo(h, at, [&] { return location.HasPosition() && HaversineKm(location.Position(), at) < 0.09; });
        h.Seconds(0.3f);
        h.Snapshot("map-walking");
        LookAtContentOnTheWay(h);
        WalkTo(h, at, [&] { return map.ActionsOf(*stage) > 0; });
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
