// Route waypoints and between-stage content. A route is a shared data object: an ordered list
// of points, each with a visit state and an enabled flag saved to a file of its own. Between-
// stage content puts small markers on the way to the next stage of an in-order scenario; a
// touch on one shows its picture in a panel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/serialization/nrbf_record.h"
#include "engine/ui/graphic.h"
#include "map/tiled_map.h"
#include "progress/stage_map.h"

enum class GeopositionState : std::int32_t { UNVISITED = 0, VISITED = 1, NEXTLOCATIONTOVISIT = 2 };

struct GeopositionAndEnableState {
    bool WaypointIsEnable = false;
    GeopositionState WaypointState = GeopositionState::UNVISITED;
};

struct SavePositionState {
    std::vector<GeopositionAndEnableState> StateList;
};

template <>
struct Engine::Nrbf::Record<GeopositionState> {
    static constexpr std::string_view Name = "GeopositionState";
    static constexpr RecordKind Kind = RecordKind::Enum;
};
template <>
struct Engine::Nrbf::Record<GeopositionAndEnableState> {
    static constexpr std::string_view Name = "GeopositionAndEnableState";
    static constexpr RecordKind Kind = RecordKind::Struct;
    static constexpr auto Members = std::tuple{Field("WaypointIsEnable", &GeopositionAndEnableState::WaypointIsEnable),
                                               Field("WaypointState", &GeopositionAndEnableState::WaypointState)};
};
template <>
struct Engine::Nrbf::Record<SavePositionState> {
    static constexpr std::string_view Name = "SavePositionState";
    static constexpr RecordKind Kind = RecordKind::Struct;
    static constexpr auto Members = std::tuple{Field("StateList", &SavePositionState::StateList)};
};

namespace Rovanter::Map {

struct RoutePoint {
    bool WaypointIsEnable = false;
    std::string WaypointName = "Waypoint";
    ::GeoPosition GeoPosition;
    GeopositionState PositionState = GeopositionState::UNVISITED;
    Engine::TexturePtr UnvisitedTexture, VisitedTexture, NextLocationTexture, NextLocationInRangeTexture;
};

class RouteWaypoints {
  public:
    std::shared_ptr<std::vector<RoutePoint>> RoutePoints = std::make_shared<std::vector<RoutePoint>>();
    Engine::TexturePtr UnvisitedTexture, VisitedTexture, NextLocationTexture, NextLocationInRangeTexture;
    std::filesystem::path folder;  // the persistent data folder (empty: the running scenario's)

    void OnEnable() { Load(); }
    void AddPoint(double longitude, double latitude);
    static std::shared_ptr<RouteWaypoints> CreateInstance(const RouteWaypoints& route);
    void Save();
    void Load();
    bool CheckIfSaveFileExist() const;
    void ResetRouteWaypoints();
    std::filesystem::path FilePath() const;
    const std::string& SaveFileName() const { return saveFileName; }

  private:
    std::string saveFileName = "RouteWaypointSaveFile";
};

struct SubPOIContent {
    Engine::SpritePtr Image;
    Engine::Vector2 GeoPosition;  // x = longitude, y = latitude
};
struct SubPOI {
    std::string name;  // the stage these contents lead to
    std::vector<SubPOIContent> ListOfSubPOIContent;
};
struct ScenarioSubPOI {
    std::string name;  // the scenario
    std::vector<SubPOI> ListOfSubPOI;
};

class DisplayBetweenPOIContent : public Engine::Cloneable<DisplayBetweenPOIContent> {
  public:
    Engine::Ref<Engine::Image> Image;
    void DisplaySubPOIContent(const SubPOIContent& content);
    void HideSubPOIContent();
};

class BetweenPOI : public Engine::Cloneable<BetweenPOI> {
  public:
    Engine::TexturePtr SubPOIMarkerTexture;
    float MarkerScale = 0.8f;
    Engine::Ref<Rovanter::Map::DisplayBetweenPOIContent> DisplayBetweenPOIContent;
    std::vector<ScenarioSubPOI> ListOfScenarioSubPOI;
    Engine::Ref<TiledMap> map;
    // The running scenario's name (empty: the progress context's).
    std::string scenarioName;
    const std::vector<MarkerPtr>& Markers() const { return markers_; }

  protected:
    void OnStart() override;

  private:
    Rovanter::StageMap* stageMap = nullptr;
    std::vector<MarkerPtr> markers_;
};

}  // namespace Rovanter::Map
