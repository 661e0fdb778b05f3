// Geographic areas and the geofence that watches the player's position against them. The
// default is the plain rule: every fix inside an enabled area raises that area's entry event
// (the first area in order wins), and a fix inside none logs the distance to the nearest
// corner. With `steady` on (our addition for real GPS), a fix worse than the accuracy limit is
// ignored, an entry counts once the player has stayed inside for a few fixes, it is raised
// once per stay, and the stay ends only when the player is beyond a margin outside the edge;
// so one jumpy fix at an edge neither enters nor leaves.
#pragma once

#include <filesystem>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "map/geo_math.h"
#include "map/location_service.h"
#include "map/tiled_map.h"
#include "progress/stage_save_file.h"

namespace Rovanter::Map {

class GeographicArea {
  public:
    std::vector<::GeoPosition> Points;
    bool AreaIsEnable = false;
    std::string saveFileName = "GeographicAreaSaveFile";
    // The persistent data folder (empty: the running scenario's context's).
    std::filesystem::path folder;

    // What enabling the data object does.
    void OnEnable() { Load(); }
    void Load();
    void Save();
    bool CheckIfSaveFileExist() const;
    void ResetGeographicArea();
    void AddPoint(double longitude, double latitude);
    static std::shared_ptr<GeographicArea> CreateInstance(const GeographicArea& area);
    std::filesystem::path FilePath() const;
};

struct GeofenceWithEvent {
    std::shared_ptr<Rovanter::Map::GeographicArea> GeographicArea;
    Engine::EventList<> OnGeographicAreaEnter;
};

// The bytes of a boxed boolean (the areas' file), and back (none when they are not one).
std::vector<std::uint8_t> SerializeBooleanRoot(bool value);
std::optional<bool> DeserializeBooleanRoot(std::span<const std::uint8_t> bytes);

class Geofencing : public Engine::Cloneable<Geofencing> {
  public:
    struct Geofence {
        std::shared_ptr<Rovanter::Map::GeographicArea> GeographicAreaReference;
        std::string id;
        double left = 0, right = 0, top = 0, bottom = 0;
        std::vector<double> points;
        // The steady rule's memory of this fence.
        int insideFixes = 0;
        bool entered = false;
    };

    std::vector<Rovanter::Map::GeofenceWithEvent> GeofenceWithEvent;
    std::vector<Geofence> Geofences;
    Engine::Ref<TiledMap> map;  // where the player's marker goes (optional)
    // The steady rule (off: the plain rule).
    bool steady = false;
    int dwellFixes = 3;
    double exitMarginMetres = 15;
    double worstAccuracyMetres = 40;

    void InitGeofences();
    void OnLocationInited();
    void OnLocationChanged(LonLat position);
    void OnCompassChanged(float f);
    // `accuracyMetres`: of the fix (the steady rule ignores bad ones).
    void CheckIfPositionIsInFence(LonLat position, double accuracyMetres = 0);
    bool Contains(Geofence& fence, double lng, double lat, double& closest) const;
    // The index (in Geofences) of the first fence containing the position; none outside all.
    std::optional<std::size_t> FirstContaining(LonLat position);
    // The squared distance (km^2) the plain rule logs for a position inside no fence.
    double ClosestSquaredKm(LonLat position);
    const MarkerPtr& LocationMarker() const { return locationMarker; }

  protected:
    void OnStart() override;
    void OnDestroy() override;

  private:
    // A uniform grid over the fences' boxes: each cell lists, in order, the fences whose box
    // touches it, so a fix looks at the few fences around it and not at every one. Fences the
    // grid cannot place (across 180 degrees, odd numbers, boxes over much of the grid) are
    // looked at on every fix.
    struct FenceGrid {
        double west = 0, south = 0, cellWidth = 1, cellHeight = 1;
        int columns = 0, rows = 0;
        std::vector<std::vector<std::uint32_t>> cells;
        std::vector<std::uint32_t> always;
        std::vector<double> polarCos;  // per fence: the cosine of its box's most polar latitude
        std::size_t fences = 0;  // Geofences.size() when it was made
        bool built = false;
    };
    void IndexFences();
    bool InsideFence(const Geofence& fence, double lng, double lat) const;
    FenceGrid grid_;
    std::vector<std::uint32_t> insideNow_;
    void RaiseEntry(const Geofence& fence);
    void CheckSteady(LonLat position, double accuracyMetres);
    LocationService* ls = nullptr;
    MarkerPtr locationMarker;
    Engine::ListenerId first_ = 0, moved_ = 0, compass_ = 0;
};

// Metres from a point to the nearest edge of a polygon (flat corners lon, lat, ...).
double MetresToEdge(LonLat point, std::span<const double> lonLatPairs);

}  // namespace Rovanter::Map
