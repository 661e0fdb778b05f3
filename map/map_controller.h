// The stage map scenes. "LocalizedMap": the tiled map with a marker per positioned stage whose
// picture and touch follow the stage's status, the player's marker turning with the heading,
// an accuracy disc, a distance-to-next-stage label and a re-centre button. "NotLocalizedMap":
// one MapButton per stage. Both are mini-games: entering a stage wins them, and the win
// reports success to the scenario flow, which loads the stage's entry scene.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenario.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "map/location_service.h"
#include "map/marker_pictures.h"
#include "map/tiled_map.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "progress/stage_map.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::Map {

inline constexpr std::string_view kLocalizedMapType = "LocalizedMap";
inline constexpr std::string_view kNotLocalizedMapType = "NotLocalizedMap";

class LockMapPositionAndZoom : public Engine::Cloneable<LockMapPositionAndZoom> {
  public:
    Engine::Vector2 ZoomRange{1, 20};
    Engine::Vector2 LatitudeLimitRange;   // south, north
    Engine::Vector2 LongitudeLimitRange;  // west, east
    Engine::Ref<TiledMap> map;
    void SetZoom();
};

class AdjustTilesetMapToScreen : public Engine::Cloneable<AdjustTilesetMapToScreen> {
  public:
    Engine::Ref<TiledMap> map;
    // The map's surface in pixels and its camera, as the last ResizeMap made them.
    int mapWidth = 0, mapHeight = 0;
    float cameraDistance = 0, orthographicSize = 0;
    Engine::Vector2 cameraPosition;
    void ResizeMap();
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }

  protected:
    void OnUpdate() override;

  private:
    int screenWidth = 0, screenHeight = 0;
};

// The deepest zoom the best view takes (the player may zoom in further).
inline constexpr int kBestViewMaxZoom = 18;

// The finger counts that open the hidden test mode, one phase each.
inline constexpr std::array<int, 6> kDefaultGodModSequence{1, 2, 3, 2, 1, 3};

class MapController : public Engine::Cloneable<MapController, Orvik::MiniGames::MiniGame> {
  public:
    Rovanter::StageMap* StageMap = nullptr;
    Engine::TexturePtr PlayerMarkerTexture;
    float PlayerMarkerScale = 1;
    float MarkerScale = 1;
    float distanceDetection = 0.05f;  // kilometres
    Engine::Ref<LockMapPositionAndZoom> MapZoom;
    Engine::Ref<Rovanter::Map::AdjustTilesetMapToScreen> AdjustTilesetMapToScreen;
    bool TeleportOnClick = false;
    Engine::EventList<> GodModActivated;
    std::array<int, 6> godModSequence = kDefaultGodModSequence;
    // The steady range rule for real GPS (off: a stage is in range at the first fix nearer than
    // distanceDetection). On: a fix less accurate than worstAccuracyMetres is ignored, a stage
    // comes in range after dwellFixes fixes within distanceDetection, and only a fix beyond
    // distanceDetection plus exitMarginMetres starts that count again; so one jumpy fix does
    // not unlock a stage, and a player standing at the edge still gets it.
    bool steadyRange = false;
    int dwellFixes = 3;
    double exitMarginMetres = 15;
    double worstAccuracyMetres = 40;

    Engine::Ref<TiledMap> map;
    Engine::Ref<Engine::Text> caption, distanceLabel;
    Engine::Ref<Engine::Button> recentre;

    using MiniGame::Initialize;
    void Initialize(const Scenario& scenario, const Scene& scene);
    void InitializeMarkers();
    // The next stage to do in an ordered scenario (may set it NextToSolve and save).
    LocalizedStage* SetNextStageToComplete();
    void UpdateStageMarker(LocalizedStage& stage);
    void SetStageInRange(LocalizedStage& stage);
    void CheckMarker();
    void SetBestMapPosition();
    void OnServiceInited();
    void OnPlayerMoved(LonLat position);
    void OnPositionRestore();
    void OnCampasChanged(float angle);
    void ActivateGodMod();
    bool GodMod() const { return godMod; }

    MarkerPtr MarkerOf(const LocalizedStage& stage) const;
    const MarkerPtr& PlayerMarker() const { return playerMarker; }
    // Stages whose markers react to a touch now.
    std::vector<LocalizedStage*> EnterableStages() const;
    // Touch actions given to each stage's marker (at most one in this map's flows).
    int ActionsOf(const LocalizedStage& stage) const;

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

  private:
    void Enter(LocalizedStage& stage);
    void SetAction(LocalizedStage& stage, bool enters);
    void WatchFingers();
    void UpdateLabels();
    void StageMarker(LocalizedStage& stage, Engine::TexturePtr texture, bool enters);
    Engine::TexturePtr TextureOf(PinKind kind) const;

    const Scene* currentScene = nullptr;
    std::map<const LocalizedStage*, MarkerPtr> markerDictionary;
    std::map<const LocalizedStage*, int> actions_;
    std::map<const LocalizedStage*, int> nearFixes_;  // the steady rule's count per stage
    LocationService* omls = nullptr;
    MarkerPtr playerMarker, accuracyMarker;
    bool locationIsInitialized = false;
    std::string m_log;
    bool godMod = false;
    bool godModApplied_ = false;
    int phase_ = 0, lastCount_ = 0;
    Engine::ListenerId first_ = 0, moved_ = 0, restored_ = 0, compass_ = 0;
};

// A stage button of the map without geography.
class MapButton : public Engine::Cloneable<MapButton> {
  public:
    Rovanter::StageMap* StageMap = nullptr;
    std::shared_ptr<LocalizedStage> LinkedStage;
    Engine::Ref<Engine::Button> NotSolvedButton, SolvedButton, CurrentlyVisitedButton, LockedButton;
    // Called when the button's stage is entered (the map wins).
    std::function<void(LocalizedStage&)> entered;
    void Refresh();

  protected:
    void OnStart() override;
};

class StageListMap : public Engine::Cloneable<StageListMap, Orvik::MiniGames::MiniGame> {
  public:
    Rovanter::StageMap* StageMap = nullptr;
    Engine::Ref<Engine::RectTransform> list;
    Engine::Ref<Engine::Text> caption;
    using MiniGame::Initialize;
    void Initialize(const Scene& scene);
    const std::vector<Engine::Ref<MapButton>>& Buttons() const { return buttons_; }

  private:
    std::vector<Engine::Ref<MapButton>> buttons_;
};

// Entering a stage from a map: its entry scene becomes the map scene's success key, the stage
// is entered in the record, and the map is won (the win reports success to the flow).
void EnterStage(Orvik::MiniGames::MiniGame& map, Rovanter::StageMap& stageMap, LocalizedStage& stage);

void BuildLocalizedScene(Engine::Scene& scene, const GameSceneOptions& options);
void BuildNotLocalizedScene(Engine::Scene& scene, const GameSceneOptions& options);
void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Map
