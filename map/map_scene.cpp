/*
 * Builds the two stage map scenes and fills them with a scenario's data. BuildScene picks one by
 * the scene's type, and the builder lays out the widgets, adds the mini-game component and wires
 * its references. Configure runs on a built scene: it finds that component through the updater and
 * hands it the scene data, so it depends on the builder having added it. In the list scene a touch
 * goes from a row's button through EnterStage to the game's win event, which ReportWinToFlow has
 * joined to the scenario's success event. The tiled map's builder makes the same join.
 */
#include <filesystem>

#include "configuration/scenario_updater.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_services.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "map/between_stages.h"
#include "map/gps_cheat.h"
#include "map/map_controller.h"
#include "map/map_settings.h"
#include "progress/scenario_events.h"
#include "ui/orientation_controller.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Map {
using namespace Engine;

namespace {

// The win of a map is the flow's success: the flow then loads the chosen stage's entry scene.
void ReportWinToFlow(Orvik::MiniGames::MiniGame& game) {
    // The listener holds a Ref and tests it before use, so a win raised once the game object is
    // gone reports nothing instead of reaching through a dead reference.
    game.onGameWinEvent.AddConfiguredListener([g = Ref<Orvik::MiniGames::MiniGame>(game)] {
        if (g) ScenarioEvents::Of(g->GetWorld()).OnSceneSucceeded.Raise();
    });
}

// A bar across the full width of the canvas, along its top or bottom edge. The anchors are
// stretched from 0 to 1 after creation, so the width of 0 means no difference from the parent's
// width. The offset is half the height, which puts the bar flush with the edge: 120 of 240 at the
// top, 110 of 220 at the bottom.
RectTransform& Bar(GameObject& root, bool top) {
    RectTransform& bar = UI::CreateRect(root, top ? "TopBar" : "BottomBar", {0.5f, top ? 1.0f : 0.0f}, {0, top ? -120.0f : 110.0f}, {0, top ? 240.0f : 220.0f});
    bar.anchorMin = {0, top ? 1.0f : 0.0f};
    bar.anchorMax = {1, top ? 1.0f : 0.0f};
    UI::AddImage(bar, Color::Rgba8(250, 248, 240, 235));
    return bar;
}

}  // namespace

void BuildLocalizedScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    OrientScene(canvas, options.landscape ? ScreenOrientation::Landscape : ScreenOrientation::Portrait);
    World& world = scene.GetWorld();
    // A copy taken once, with the defaults filled in. The values below are handed over while the
    // scene is built, so a later change to the world's settings shows in the next map scene, not
    // in this one.
    const MapSettings settings = MapSettings::For(world);

    RectTransform& mapRect = UI::CreateFill(root, "Map");
    auto& tiled = mapRect.GetGameObject().AddComponent<TiledMap>();
    tiled.defaultMarkerTexture = PinPicture(PinKind::ToDo);
    tiled.fitPadding = 260;  // the bars at the top and bottom
    tiled.loader = MakeTileLoader(world, settings);

    auto& game = root.AddComponent<MapController>();
    game.map = tiled;
    game.autoStart = true;
    // This setting is in kilometres while the exit margin and the accuracy limit below are in
    // metres. With the defaults, 0.03 km is 30 m and the margin adds 15 m, so the steady rule's
    // outer edge lies 45 m from the stage.
    game.distanceDetection = settings.distanceDetectionKm;
    game.godModSequence = settings.godModSequence;
    game.steadyRange = settings.steadyGeofence;
    game.dwellFixes = settings.dwellFixes;
    game.exitMarginMetres = settings.exitMarginMetres;
    game.worstAccuracyMetres = settings.worstAccuracyMetres;
    game.MarkerScale = 1.1f;
    game.PlayerMarkerScale = 1.3f;  // the player finds themself first
    auto& zoom = root.AddComponent<LockMapPositionAndZoom>();
    // The zoom lock, the screen adjuster and the controller must all point at the same TiledMap,
    // since each works on the map through its own reference.
    zoom.map = tiled;
    game.MapZoom = zoom;
    auto& adjust = root.AddComponent<AdjustTilesetMapToScreen>();
    adjust.map = tiled;
    game.AdjustTilesetMapToScreen = adjust;
    ReportWinToFlow(game);
    // Without a device position, a touch on the map puts the player there (desktop, rehearsal).
    // The arrow keys walk the player (desktop play).
    if (settings.touchMovesPlayer) {
        mapRect.GetGameObject().AddComponentWith<GpsCheat>([&](GpsCheat& cheat) { cheat.map = tiled; });
        mapRect.GetGameObject().AddComponentWith<KeyboardWalk>([&](KeyboardWalk& walk) { walk.map = tiled; });
    }

    RectTransform& top = Bar(root, true);
    // Inset from both sides: the in-scene menu's button sits at the top left of every scene.
    RectTransform& caption = UI::CreateRect(top.GetGameObject(), "Caption", {0.5f, 0.5f}, {0, 10}, {-840, 200});
    // Stretched anchors turn the width of -840 into a difference from the bar's width: the caption
    // ends 420 short of the bar on either side, whatever the screen's width.
    caption.anchorMin = {0, 0.5f};
    caption.anchorMax = {1, 0.5f};
    game.caption = UI::AddText(caption, "", 46, TextAnchor::MiddleCenter, Color::Rgba8(40, 50, 40));
    RectTransform& bottom = Bar(root, false);
    // Anchored to the left edge: centred at 620 with a width of 1120, the label runs from 60 to
    // 1180. The re-centre button hangs from the right edge instead, so the gap between them
    // changes with the screen's width.
    RectTransform& distance = UI::CreateRect(bottom.GetGameObject(), "Distance", {0, 0.5f}, {620, 0}, {1120, 160});
    game.distanceLabel = UI::AddText(distance, "", 50, TextAnchor::MiddleLeft, Color::Rgba8(30, 60, 110));
    Button& recentre = UI::CreateButton(bottom.GetGameObject(), "Recentre", "◎", {1, 0.5f}, {-130, 0}, {170, 170},
                                        Color::Rgba8(30, 110, 240));
    // A radius of 85 is half the button's side of 170, which makes it a circle; change both
    // together.
    UI::Rounded(*recentre.GetComponent<Image>(), 85);
    if (Text* glyph = recentre.GetGameObject().GetComponentInChildren<Text>()) glyph->fontSize = 90;
    game.recentre = recentre;

    // Between-stage content: small star markers on the way to the next stage; a touch opens the
    // picture over the map, its button closes it.
    RectTransform& panelRect = UI::CreateFill(root, "BetweenStageContent");
    UI::AddImage(panelRect, Color::Rgba8(20, 24, 28, 215));
    auto& panel = panelRect.GetGameObject().AddComponent<DisplayBetweenPOIContent>();
    RectTransform& pictureRect = UI::CreateRect(panelRect.GetGameObject(), "Picture", {0.5f, 0.5f}, {0, 80}, {1400, 1400});
    Image& picture = UI::AddImage(pictureRect, Color::White());
    picture.preserveAspect = true;
    panel.Image = picture;
    Button& close = Orvik::Utility::FollowInterfaceText(UI::CreateButton(panelRect.GetGameObject(), "Close", "", {0.5f, 0}, {0, 260}, {560, 170}, Color::Rgba8(30, 110, 240)),
                                                       "map-close", "Fermer");
    UI::Rounded(*close.GetComponent<Image>(), 60);
    close.onClick.AddConfiguredListener([p = Ref<DisplayBetweenPOIContent>(panel)] {
        if (p) p->HideSubPOIContent();
    });
    // The panel starts hidden and is shown when a marker is touched. BetweenPOI keeps a reference
    // to it, so it need not be active to be found.
    panelRect.GetGameObject().SetActive(false);
    auto& between = root.AddComponent<BetweenPOI>();
    between.map = tiled;
    between.SubPOIMarkerTexture = ContentPicture();
    between.MarkerScale = 0.9f;
    between.DisplayBetweenPOIContent = panel;
    between.ListOfScenarioSubPOI = LoadBetweenStages(BetweenStagesFile());
}

void BuildNotLocalizedScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    OrientScene(canvas, options.landscape ? ScreenOrientation::Landscape : ScreenOrientation::Portrait);
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(238, 234, 222));
    RectTransform& title = UI::CreateRect(root, "Title", {0.5f, 1}, {0, -130}, {1400, 140});
    Orvik::Utility::FollowInterfaceText(UI::AddText(title, "", 84, TextAnchor::MiddleCenter, Color::Rgba8(50, 60, 40)), "map-stages-title", "Les étapes");
    RectTransform& caption = UI::CreateRect(root, "Caption", {0.5f, 1}, {0, -300}, {1350, 180});
    Text& captionText = UI::AddText(caption, "", 46, TextAnchor::MiddleCenter, Color::Rgba8(70, 70, 70));
    // The list hangs from the top edge: centred 1150 down and 1500 high, it starts at 400, just
    // under the caption, which ends at 300 + 90 = 390.
    RectTransform& list = UI::CreateRect(root, "Stages", {0.5f, 1}, {0, -1150}, {1300, 1500});
    auto& game = root.AddComponent<StageListMap>();
    game.autoStart = true;
    game.list = list;
    game.caption = captionText;
    ReportWinToFlow(game);
}

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    // Any other type, an empty one included, builds the tiled map. Configure makes the same choice
    // and the two must agree, or it would look for a component the scene does not have.
    if (options.type == kNotLocalizedMapType) BuildNotLocalizedScene(scene, options);
    else BuildLocalizedScene(scene, options);
}

void StageListMap::Initialize(const Scene& scene) {
    // A stage map assigned beforehand is kept; the world's service is just the fallback.
    if (StageMap == nullptr) StageMap = GetWorld().GetService<Rovanter::StageMap>();
    if (Text* text = caption.Get()) text->text = scene.nextMapText.value_or("");
    RectTransform* area = list.Get();
    for (auto& button : buttons_)
        if (button) GetWorld().DestroyImmediate(&button->GetGameObject());
    // The old rows go before the check below, so a second call never doubles the list, and a call
    // without stages leaves it empty rather than stale.
    buttons_.clear();
    if (area == nullptr || StageMap == nullptr || !StageMap->Stages) return;
    int index = 0;
    for (const auto& stage : *StageMap->Stages) {
        if (!stage) continue;
        // The first row sits at -100 and the second at -310; rows 180 high leave a gap of 30. The
        // increment comes after the position is taken, so from here on index is the number shown,
        // starting at 1. Null stages are skipped above and use up neither a number nor a place.
        const float y = -100.0f - 210.0f * static_cast<float>(index++);
        RectTransform& row = UI::CreateRect(area->GetGameObject(), "Stage" + std::to_string(index), {0.5f, 1}, {0, y}, {1250, 180});
        auto& mapButton = row.GetGameObject().AddComponent<MapButton>();
        mapButton.StageMap = StageMap;
        mapButton.LinkedStage = stage;
        const std::string name = std::to_string(index) + ". " + stage->Name;
        struct Look {
            const char* suffix;
            Color colour;
            Ref<Button>* slot;
        };
        // One button per look, all at the same place and size in the row. Each slot points at a
        // field of mapButton, so the loop below stores the new button straight into the component;
        // the array itself lasts for this one row.
        const Look looks[] = {{"", Color::Rgba8(232, 74, 52), &mapButton.NotSolvedButton},
                              {"  ✓", Color::Rgba8(46, 160, 80), &mapButton.SolvedButton},
                              {"  (en cours)", Color::Rgba8(138, 60, 200), &mapButton.CurrentlyVisitedButton},
                              {"  🔒", Color::Rgba8(150, 150, 156), &mapButton.LockedButton}};
        for (const Look& look : looks) {
            Button& b = UI::CreateButton(row.GetGameObject(), "Button", name + look.suffix, {0.5f, 0.5f}, {0, 0}, {1250, 180}, look.colour);
            UI::Rounded(*b.GetComponent<Image>(), 40);
            *look.slot = b;
        }
        // The stage is held weakly, so a button does not keep it alive, and a touch after it is
        // gone does nothing. Replayable is read at the touch, not when the row is built: a solved
        // stage then opens if replay is allowed at that moment, while the other two buttons pass
        // false and skip the test.
        auto enter = [this, weak = std::weak_ptr<LocalizedStage>(stage)](bool onlyReplayable) {
            auto s = weak.lock();
            if (!s || StageMap == nullptr || (onlyReplayable && !StageMap->Replayable)) return;
            EnterStage(*this, *StageMap, *s);
        };
        mapButton.NotSolvedButton->onClick.AddListener([enter] { enter(false); });
        mapButton.CurrentlyVisitedButton->onClick.AddListener([enter] { enter(false); });
        mapButton.SolvedButton->onClick.AddListener([enter] { enter(true); });
        mapButton.LockedButton->interactable = false;
        buttons_.emplace_back(mapButton);
    }
}

void Configure(ScenarioUpdater& updater) {
    if (updater.SceneData().type.value_or("") == kNotLocalizedMapType) {
        if (auto* list = updater.GameAs<StageListMap>("StageListMap")) list->Initialize(updater.SceneData());
        return;
    }
    auto* map = updater.GameAs<MapController>("MapController");
    // No controller in the scene means there is nothing to fill, so the call ends quietly, as the
    // list branch does.
    if (map == nullptr) return;
    Log::Info("Map Initialization");
    map->Initialize(updater.ScenarioData(), updater.SceneData());
}

}  // namespace Rovanter::Map
