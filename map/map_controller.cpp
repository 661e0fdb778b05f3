/*
 * Shows a scenario's stages as markers on a tiled map and lets the player enter one, which ends
 * the map as a won game. OnStart subscribes to the location service and Initialize sets the limits
 * and builds the markers; whichever of first position and Initialize comes last frames the view on
 * the player. A stage's status decides its marker's picture and whether a click enters it, so a
 * change of status has to be followed by UpdateStageMarker. Under geofencing, player moves lead to
 * CheckMarker, which opens the stages nearby. MapButton does the like with plain buttons for a map
 * without geography.
 */
#include "map/map_controller.h"

#include <algorithm>
#include <cmath>

#include "content/scenario_database.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "narrative/localisation/language_choice.h"

namespace Rovanter::Map {
using namespace Engine;
using Orvik::MiniGames::GameState;

void EnterStage(Orvik::MiniGames::MiniGame& map, Rovanter::StageMap& stageMap, LocalizedStage& stage) {
    if (map.State() != GameState::PLAY) return;  // one stage per visit of the map
    // The scene to load and the visited stage are recorded before WinGame, so whatever the win
    // sets off finds them in place.
    if (ScenarioDataBase* db = ScenarioDataBase::Find(map.GetWorld())) db->Running().mapScene.successSceneKey = stage.SceneToLoad;
    stageMap.GoToStage(stage);
    map.WinGame();
}

// --- limits and surface

void LockMapPositionAndZoom::SetZoom() {
    TiledMap* m = map.Get();
    if (m == nullptr) return;
    // x is the farthest and y the closest zoom; both are cut to whole levels the map supports.
    m->SetZoomRange(std::clamp(static_cast<int>(ZoomRange.x), kMinZoom, kMaxZoom), std::clamp(static_cast<int>(ZoomRange.y), kMinZoom, kMaxZoom));
    // In both limit ranges x is the lower bound, so the two x values make the south-west corner
    // and the two y values the north-east one.
    const LonLat southWest{LongitudeLimitRange.x, LatitudeLimitRange.x}, northEast{LongitudeLimitRange.y, LatitudeLimitRange.y};
    m->SetPositionRange(southWest, northEast);
    // Needs the position range set just above, as it starts at the centre of that range, zoomed
    // out as far as allowed.
    m->SetPositionAndZoom(*m->RangeCentre(), m->MinZoom());
}

void AdjustTilesetMapToScreen::OnUpdate() {
    // Compared with the size of the last ResizeMap, so the work is done only when the window
    // changes.
    const Screen& screen = GetWorld().screen;
    if (screen.width != screenWidth || screen.height != screenHeight) ResizeMap();
}

void AdjustTilesetMapToScreen::ResizeMap() {
    const Screen& screen = GetWorld().screen;
    screenWidth = screen.width;
    screenHeight = screen.height;
    // Rounds up to whole tiles, at least one, so the map covers the screen: with tiles of 256
    // pixels, 1080 becomes (1080 + 255) / 256 = 5 tiles, or 1280.
    auto up = [](int v) { return std::max(1, (v + kTileSize - 1) / kTileSize) * kTileSize; };
    mapWidth = up(screenWidth);
    mapHeight = up(screenHeight);
    // Distance and orthographic size follow the real screen height, not the rounded map height.
    cameraDistance = static_cast<float>(screenHeight) * 0.9f;
    cameraPosition = {-static_cast<float>(mapWidth) * 0.5f, static_cast<float>(mapHeight) * 0.5f};
    orthographicSize = static_cast<float>(screenHeight) * 0.5f;
}

// --- the localized map

TexturePtr MapController::TextureOf(PinKind kind) const {
    if (StageMap != nullptr) {
        // A picture set in the stage map wins; an empty one, or no stage map at all, falls back to
        // the built-in picture for the kind.
        const TexturePtr* authored = nullptr;
        switch (kind) {
            case PinKind::Locked: authored = &StageMap->LockedTexture; break;
            case PinKind::ToDo: authored = &StageMap->NotSolvedTexture; break;
            case PinKind::InRange: authored = &StageMap->InRangeTexture; break;
            case PinKind::Visiting: authored = &StageMap->CurrentlyVisitedTexture; break;
            case PinKind::Solved: authored = &StageMap->SolvedTexture; break;
        }
        if (authored && *authored) return *authored;
    }
    return PinPicture(kind);
}

void MapController::Initialize(const Scenario& scenario, const Scene& scene) {
    (void)scenario;
    // Only the address is kept, so the scene must outlive its use through this pointer.
    currentScene = &scene;
    // Sizes are brought up to date at once, without waiting for the next OnUpdate.
    if (auto* adjust = AdjustTilesetMapToScreen.Get()) adjust->ResizeMap();
    if (StageMap == nullptr) StageMap = GetWorld().GetService<Rovanter::StageMap>();
    if (StageMap && StageMap->SceneHistory) StageMap->SceneHistory->MapScene = GetWorld().ActiveSceneName();
    if (Text* text = caption.Get()) text->text = scene.nextMapText.value_or("");
    const auto* stages = StageMap && StageMap->Stages ? &*StageMap->Stages : nullptr;
    float north = 0, south = 0, east = 0, west = 0;
    // The box of the stages starts from entry 1 and leaves entry 0 out. With fewer than two
    // entries, or an empty entry 1, all four limits stay 0.
    if (stages && stages->size() >= 2 && (*stages)[1]) {
        float maxLat = static_cast<float>((*stages)[1]->GeoPosition.Latitude), minLat = maxLat;
        float maxLon = static_cast<float>((*stages)[1]->GeoPosition.Longitude), minLon = maxLon;
        for (std::size_t i = 1; i < stages->size(); ++i) {
            if (!(*stages)[i]) continue;
            const float lat = static_cast<float>((*stages)[i]->GeoPosition.Latitude), lon = static_cast<float>((*stages)[i]->GeoPosition.Longitude);
            maxLat = std::max(maxLat, lat), minLat = std::min(minLat, lat);
            maxLon = std::max(maxLon, lon), minLon = std::min(minLon, lon);
        }
        // Each margin is a fifth of the span, the second one measured from the edge already moved:
        // latitudes 48 to 49 give north 49.2 and south 48 - 0.2 * 1.2 = 47.76. East and west work
        // the same way.
        north = maxLat + 0.2f * (maxLat - minLat);
        south = minLat - 0.2f * (north - minLat);
        east = maxLon + 0.2f * (maxLon - minLon);
        west = minLon - 0.2f * (east - minLon);
    }
    // Only stored for now; SetZoom below applies them together with the zoom range.
    if (auto* zoom = MapZoom.Get()) {
        zoom->LatitudeLimitRange = {south, north};
        zoom->LongitudeLimitRange = {west, east};
    }
    // Has to come before FitMarkers, which would otherwise have no stage to fit.
    InitializeMarkers();
    if (TiledMap* m = map.Get(); m && MapZoom)
        if (auto fit = m->FitMarkers()) {
            // The zoom that shows all markers becomes the farthest one allowed, so the player
            // cannot zoom out beyond the stages.
            MapZoom->ZoomRange = {static_cast<float>(fit->zoom), 20};
            MapZoom->SetZoom();
        }
    // Comes last because SetZoom has just moved the view to the centre of the range.
    if (locationIsInitialized) SetBestMapPosition();
}

void MapController::InitializeMarkers() {
    if (StageMap == nullptr || !StageMap->Stages) return;
    // May change a status, so it runs before the markers take their pictures from it.
    if (StageMap->MustBeCompletedInOrder) SetNextStageToComplete();
    TiledMap* m = map.Get();
    // Makes the method repeatable: markers of an earlier call leave the map before new ones are
    // added.
    for (auto& [stage, marker] : markerDictionary)
        if (m) m->RemoveMarker(marker);
    markerDictionary.clear();
    actions_.clear();
    for (const auto& stage : *StageMap->Stages) {
        // Coordinates 0,0 stand for a stage without a place; it gets no marker and cannot be
        // entered from this map.
        if (!stage || (stage->GeoPosition.Latitude == 0 && stage->GeoPosition.Longitude == 0) || m == nullptr) continue;
        MarkerPtr marker = m->AddMarker({static_cast<float>(stage->GeoPosition.Longitude), static_cast<float>(stage->GeoPosition.Latitude)}, stage->Name);
        marker->scale = MarkerScale;
        marker->anchor = {0.5f, 0.5f};
        marker->label.clear();
        // Must be stored before UpdateStageMarker, which finds the marker through this dictionary.
        // The key is the stage's address, so the stage objects must stay where they are while the
        // markers exist.
        markerDictionary[stage.get()] = marker;
        UpdateStageMarker(*stage);
    }
}

// Walks the list in order. A stage being visited and not solved yet is returned as it is;
// otherwise the first one that is next or locked is made the next to solve. With solved, solved,
// locked, locked that is the third. Null when no stage qualifies.
LocalizedStage* MapController::SetNextStageToComplete() {
    if (StageMap == nullptr || !StageMap->Stages) return nullptr;
    for (const auto& stage : *StageMap->Stages) {
        if (!stage) continue;
        if (stage->Status == StageStatus::CurrentlyVisitedNotSolvedYet) return stage.get();
        if (stage->Status == StageStatus::NextToSolve || stage->Status == StageStatus::Locked) {
            StageMap->SetAsNextStageToSolve(*stage);
            return stage.get();
        }
    }
    return nullptr;
}

void MapController::SetAction(LocalizedStage& stage, bool enters) {
    MarkerPtr marker = MarkerOf(stage);
    if (!marker) return;
    // Old listeners go first, so updating a marker repeatedly never makes one click enter twice.
    marker->OnClick.RemoveAllListeners();
    // actions_ mirrors the listeners on the marker, 1 or 0, so EnterableStages can answer without
    // asking the marker.
    actions_[&stage] = 0;
    if (!enters) return;
    // Holds references to this controller and the stage; both must outlive the marker's listener.
    marker->OnClick.AddListener([this, &stage] { Enter(stage); });
    actions_[&stage] = 1;
}

void MapController::StageMarker(LocalizedStage& stage, TexturePtr texture, bool enters) {
    MarkerPtr marker = MarkerOf(stage);
    if (!marker) return;
    marker->texture = std::move(texture);
    SetAction(stage, enters);
}

void MapController::UpdateStageMarker(LocalizedStage& stage) {
    if (!MarkerOf(stage) || StageMap == nullptr) return;
    switch (stage.Status) {
        case StageStatus::Locked: StageMarker(stage, TextureOf(PinKind::Locked), false); break;
        case StageStatus::NotSolved:
        // Under geofencing a stage still to do shows its picture but takes no click until
        // CheckMarker or SetStageInRange puts it in range.
        case StageStatus::NextToSolve: StageMarker(stage, TextureOf(PinKind::ToDo), !StageMap->LockedByGeofencing); break;
        case StageStatus::Solved: StageMarker(stage, TextureOf(PinKind::Solved), StageMap->Replayable); break;
        case StageStatus::CurrentlyVisitedNotSolvedYet:
        case StageStatus::CurrentlyVisitesAlreadySolved: StageMarker(stage, TextureOf(PinKind::Visiting), true); break;
        case StageStatus::InRange: StageMarker(stage, TextureOf(PinKind::InRange), true); break;
        default: break;  // a status this map does not know is left alone
    }
}

void MapController::SetStageInRange(LocalizedStage& stage) {
    if (StageMap == nullptr || !StageMap->LockedByGeofencing) return;
    // Solved, visited and locked stages keep their status; only one still to do can come into
    // range.
    if (stage.Status != StageStatus::NotSolved && stage.Status != StageStatus::NextToSolve) return;
    stage.Status = StageStatus::InRange;
    UpdateStageMarker(stage);
}

void MapController::CheckMarker() {
    if (StageMap == nullptr || !StageMap->Stages || !playerMarker) return;
    // A poor fix is ignored altogether: it neither adds to the counts below nor resets them.
    if (steadyRange && omls && omls->AccuracyMetres() > worstAccuracyMetres) return;  // could be anywhere around
    for (const auto& stage : *StageMap->Stages) {
        if (!stage || (stage->Status != StageStatus::NotSolved && stage->Status != StageStatus::NextToSolve)) continue;
        // Goes through float as the marker's position does, so the distance is measured to the
        // very point shown.
        const LonLat at{static_cast<float>(stage->GeoPosition.Longitude), static_cast<float>(stage->GeoPosition.Latitude)};
        const double km = DistancesKm(playerMarker->position, at).Length();
        bool inRange = km < distanceDetection;
        if (steadyRange) {
            // Counts the near fixes of each stage, starting at 0.
            int& count = nearFixes_[stage.get()];
            // Between the radius and the radius plus margin the count is held, so jitter at the
            // edge does not restart it. With a radius of 0.03 km and a margin of 10 m, a fix at 25
            // m counts, one at 35 m changes nothing and one at 45 m resets to 0.
            if (inRange) ++count;
            else if (km * 1000 > distanceDetection * 1000.0 + exitMarginMetres) count = 0;
            // At least one near fix is needed, even if dwellFixes is 0 or negative.
            inRange = count >= std::max(1, dwellFixes);
        }
        if (inRange) {
            // From then on the status test above skips this stage, so walking away does not close
            // it again.
            stage->Status = StageStatus::InRange;
            UpdateStageMarker(*stage);
        }
    }
}

void MapController::SetBestMapPosition() {
    TiledMap* m = map.Get();
    if (m == nullptr || omls == nullptr || !omls->HasPosition()) return;
    // By default the view holds all markers; for stages played in order, the loop below replaces
    // it with one that holds the player and the stage that is due.
    std::optional<Fit> best = m->FitMarkers();
    if (StageMap && StageMap->MustBeCompletedInOrder && StageMap->Stages && playerMarker)
        for (const auto& stage : *StageMap->Stages) {
            if (!stage || (stage->Status != StageStatus::NextToSolve && stage->Status != StageStatus::CurrentlyVisitedNotSolvedYet &&
                           stage->Status != StageStatus::InRange))
                continue;
            const std::array<LonLat, 2> two{LonLat{stage->GeoPosition.Longitude, stage->GeoPosition.Latitude}, playerMarker->position};
            best = m->FitPositions(two);
        }
    // A player standing at the stage would fit at the deepest zoom: a street's view is kept.
    if (best) m->SetPositionAndZoom(best->centre, std::min(best->zoom, kBestViewMaxZoom));
}

void MapController::OnServiceInited() {
    // Set even when the map is absent, so that a later Initialize knows a position has come.
    locationIsInitialized = true;
    TiledMap* m = map.Get();
    if (m == nullptr || omls == nullptr) return;
    accuracyMarker = m->AddMarker(omls->Position(), "", AccuracyPicture(), true);
    playerMarker = m->AddMarker(omls->Position(), "", PlayerMarkerTexture ? PlayerMarkerTexture : PlayerPicture(), true);
    playerMarker->anchor = {0.5f, 0.5f};
    playerMarker->scale = PlayerMarkerScale;
    playerMarker->rotation = omls->Compass() * 360.0f;
    // Neither picture may catch touches, or a player standing on a stage would cover the marker to
    // be tapped.
    for (const MarkerPtr& marker : {accuracyMarker, playerMarker})
        if (GameObject* object = marker->object.Get())
            if (auto* image = object->GetComponent<RawImage>()) image->raycastTarget = false;
    SetBestMapPosition();
}

void MapController::OnPlayerMoved(LonLat position) {
    // The marker exists from the first position on. The service raises OnFirstPosition before
    // OnPositionChanged, so the first fix already gets through.
    if (!playerMarker) return;
    playerMarker->position = position;
    if (accuracyMarker) accuracyMarker->position = position;
    // Follows the move, as CheckMarker measures from the player marker's position.
    if (StageMap && StageMap->LockedByGeofencing) CheckMarker();
}

// After a gap the player may be somewhere else, so the view is framed anew.
void MapController::OnPositionRestore() { SetBestMapPosition(); }

void MapController::OnCampasChanged(float angle) {
    // The service gives a fraction of a turn: 0.25 becomes 90 degrees.
    if (playerMarker) playerMarker->rotation = angle * 360.0f;
}

void MapController::ActivateGodMod() {
    TiledMap* m = map.Get();
    if (m == nullptr || StageMap == nullptr || !StageMap->Stages) return;
    // All markers are built anew, as in InitializeMarkers, but each one can be entered.
    for (auto& [stage, marker] : markerDictionary) m->RemoveMarker(marker);
    markerDictionary.clear();
    actions_.clear();
    for (const auto& stage : *StageMap->Stages) {
        if (!stage || (stage->GeoPosition.Latitude == 0 && stage->GeoPosition.Longitude == 0)) continue;
        MarkerPtr marker = m->AddMarker({static_cast<float>(stage->GeoPosition.Longitude), static_cast<float>(stage->GeoPosition.Latitude)}, stage->Name);
        marker->scale = MarkerScale;
        marker->label.clear();
        markerDictionary[stage.get()] = marker;
        // Only picture and click change; the stage keeps its status, so a later UpdateStageMarker
        // brings back the usual rules for it.
        StageMarker(*stage, TextureOf(stage->Status == StageStatus::Solved ? PinKind::Solved : PinKind::InRange), true);
    }
    GodModActivated.Invoke();
    Log::Info("[MapController] test mode: every stage may be entered");
}

void MapController::Enter(LocalizedStage& stage) {
    if (StageMap) EnterStage(*this, *StageMap, stage);
}

// Null for a stage without a marker, such as one at 0,0; callers test for it.
MarkerPtr MapController::MarkerOf(const LocalizedStage& stage) const {
    auto at = markerDictionary.find(&stage);
    return at == markerDictionary.end() ? nullptr : at->second;
}

int MapController::ActionsOf(const LocalizedStage& stage) const {
    auto at = actions_.find(&stage);
    return at == actions_.end() ? 0 : at->second;
}

// Built from actions_, so it lists exactly the stages whose marker has a click listener, in the
// order of the stage list.
std::vector<LocalizedStage*> MapController::EnterableStages() const {
    std::vector<LocalizedStage*> out;
    if (StageMap && StageMap->Stages)
        for (const auto& stage : *StageMap->Stages)
            if (stage && ActionsOf(*stage) > 0) out.push_back(stage.get());
    return out;
}

void MapController::OnStart() {
    MiniGame::OnStart();
    omls = &LocationService::Of(GetWorld());
    // The four handles are kept because OnDestroy needs them to unsubscribe.
    first_ = omls->OnFirstPosition.AddListener([this] { OnServiceInited(); });
    moved_ = omls->OnPositionChanged.AddListener([this](LonLat p) { OnPlayerMoved(p); });
    restored_ = omls->OnPositionRestored.AddListener([this] { OnPositionRestore(); });
    compass_ = omls->OnCompassChanged.AddListener([this](float a) { OnCampasChanged(a); });
    if (Button* button = recentre.Get())
        button->onClick.AddListener([this] {
            // Before any position there is no player to frame, so the button shows all markers
            // instead.
            if (locationIsInitialized) SetBestMapPosition();
            else if (TiledMap* m = map.Get())
                if (auto fit = m->FitMarkers()) m->SetPositionAndZoom(fit->centre, fit->zoom);
        });
    // A service that had a position before this map loaded counts as its first report.
    if (omls->HasPosition()) {
        // The events for that position have already been raised, so the handlers are called by
        // hand, in an order that creates the markers before moving and turning them. OnPlayerMoved
        // also checks at once for stages in range.
        OnServiceInited();
        OnPlayerMoved(omls->Position());
        OnCampasChanged(omls->Compass());
    }
}

void MapController::OnDestroy() {
    // The listeners hold `this` and must go before the controller does. Find, unlike Of, does not
    // create a service during teardown, and the comparison makes sure the handles belong to the
    // service found; if OnStart never ran, omls does not match.
    if (LocationService* service = LocationService::Find(GetWorld()); service && service == omls) {
        service->OnFirstPosition.RemoveListener(first_);
        service->OnPositionChanged.RemoveListener(moved_);
        service->OnPositionRestored.RemoveListener(restored_);
        service->OnCompassChanged.RemoveListener(compass_);
    }
    omls = nullptr;
}

void MapController::WatchFingers() {
    if (godModApplied_) return;
    if (godMod) {
        // Marked first, so the markers are rebuilt once and later frames return at the top.
        godModApplied_ = true;
        ActivateGodMod();
        return;
    }
    int count = 0;
    // Counts real fingers still down; lifted, cancelled and emulated touches are left out.
    for (const Touch& t : GetWorld().input.Touches()) count += t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && !t.emulated;
    // Only a change of the count is a step, so each one may be held for any length of time.
    if (count == lastCount_) return;
    lastCount_ = count;
    // phase_ is the index of the last step matched. With a sequence 1, 2, 3 those counts lead to
    // phases 0, 1, 2, and the last sets godMod, which the next call applies. A wrong count drops
    // to -1, or to 0 if it equals the first step.
    const int next = phase_ + 1;
    if (next < static_cast<int>(godModSequence.size()) && count == godModSequence[static_cast<std::size_t>(next)]) {
        phase_ = next;
        if (phase_ == static_cast<int>(godModSequence.size()) - 1) godMod = true;
    } else {
        phase_ = count == godModSequence[0] ? 0 : -1;
    }
}

void MapController::UpdateLabels() {
    TiledMap* m = map.Get();
    if (accuracyMarker && m && omls) {
        // Ground covered by one map pixel: the circle of latitude divided by the world's width in
        // pixels. At latitude 60 the cosine is 0.5, so the same accuracy covers twice the pixels
        // it does at the equator. Worked out each frame because the zoom may have changed.
        const double metresPerPixel = std::cos(accuracyMarker->position.latitude * 3.14159265 / 180) * 2 * 3.14159265 * kEarthRadiusKm *
                                      1000 / WorldSize(m->Zoom());
        // The picture spans the diameter, hence the 2: 10 metres at 0.5 metres a pixel is 40
        // pixels, then scaled by the size tiles are shown at.
        const double side = 2 * omls->AccuracyMetres() / metresPerPixel * m->tileDisplaySize / kTileSize;
        // The cap matters for very poor fixes, such as the 1e6 metres the service stores for an
        // unknown accuracy.
        accuracyMarker->size = static_cast<float>(std::clamp(side, 0.0, 4000.0));
    }
    Text* label = distanceLabel.Get();
    if (label == nullptr) return;
    std::string text;
    if (playerMarker && StageMap && StageMap->Stages)
        for (const auto& stage : *StageMap->Stages) {
            if (!stage || (stage->Status != StageStatus::NextToSolve && stage->Status != StageStatus::InRange &&
                           stage->Status != StageStatus::CurrentlyVisitedNotSolvedYet && stage->Status != StageStatus::NotSolved))
                continue;
            // Only the first stage in the list that is still to do gets a text; the loop ends
            // after it.
            const double metres = HaversineKm(playerMarker->position, {stage->GeoPosition.Longitude, stage->GeoPosition.Latitude}) * 1000;
            // Below a kilometre the distance is rounded to 5 metres, so 243 reads "245 m" and the
            // text does not flicker. Above, it is cut to tenths and to four characters: 1260 gives
            // 1.2 and reads "1.20 km".
            text = stage->Name + " : " + (metres < 1000 ? std::to_string(static_cast<int>(std::round(metres / 5) * 5)) + " m"
                                                          : std::to_string(static_cast<int>(metres / 100) / 10.0).substr(0, 4) + " km");
            if (stage->Status == StageStatus::InRange) text = stage->Name + " : " + Orvik::Utility::InterfaceText(GetWorld(), "map-in-range", "vous y êtes, touchez l'étape");
            break;
        }
    // Runs every frame, so the text is written only when it differs.
    if (label->text != text) label->text = text;
}

void MapController::OnUpdate() {
    WatchFingers();
    UpdateLabels();
}

// --- the map without geography

void MapButton::OnStart() {
    if (!LinkedStage) {
        Log::Error("MapButton not set!");
        return;
    }
    Refresh();
}

void MapButton::Refresh() {
    if (!LinkedStage || StageMap == nullptr) return;
    // All four are hidden first, so at most one is visible at the end.
    for (auto* b : {NotSolvedButton.Get(), SolvedButton.Get(), CurrentlyVisitedButton.Get(), LockedButton.Get()})
        if (b) b->GetGameObject().SetActive(false);
    if (StageMap->MustBeCompletedInOrder && StageMap->Stages)
        for (const auto& stage : *StageMap->Stages) {
            if (!stage) continue;
            // In ordered play the first locked stage is opened, unless one before it is already
            // next or being visited. Running this from several buttons is harmless: the second
            // finds the stage opened by the first and stops there.
            if (stage->Status == StageStatus::Locked) {
                stage->Status = StageStatus::NextToSolve;
                break;
            }
            if (stage->Status == StageStatus::NextToSolve || stage->Status == StageStatus::CurrentlyVisitedNotSolvedYet) break;
        }
    Button* shown = nullptr;
    // Read after the loop above, which may just have changed the status of this very stage. A
    // status not listed leaves all four buttons hidden.
    switch (LinkedStage->Status) {
        case StageStatus::Locked: shown = LockedButton.Get(); break;
        case StageStatus::NotSolved:
        case StageStatus::NextToSolve: shown = NotSolvedButton.Get(); break;
        case StageStatus::Solved: shown = SolvedButton.Get(); break;
        case StageStatus::CurrentlyVisitedNotSolvedYet:
        case StageStatus::CurrentlyVisitesAlreadySolved: shown = CurrentlyVisitedButton.Get(); break;
        default: break;
    }
    if (shown) shown->GetGameObject().SetActive(true);
}

}  // namespace Rovanter::Map
