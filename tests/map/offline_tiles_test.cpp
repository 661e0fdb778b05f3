#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/scenario.h"
#include "engine/ui/factory.h"
#include "map/map_settings.h"
#include "map/offline_tiles.h"
#include "map/tiled_map.h"
#include "tests/support/scenario_server.h"
#include "tests/support/startup_world.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Rovanter::Map;
namespace fs = std::filesystem;

TEST(OfflineTileArea, TheStagesAreaIsCoveredFromAboveTheFitToStreetLevelWithinTheCap) {
    const std::vector<LonLat> park{{6.1459, 46.2000}, {6.1439, 46.2008}, {6.1449, 46.1991}};
    const auto keys = OfflineTileKeys(park);
    ASSERT_FALSE(keys.empty());
    const int fit = FitPositions(park, OfflineTileArea{}.fitWidth, OfflineTileArea{}.fitHeight)->zoom;
    EXPECT_EQ(keys.front().z, std::min(fit, 18) - 2) << "the shallowest first";
    EXPECT_EQ(keys.back().z, std::max(fit, 18));
    for (int z = keys.front().z; z <= keys.back().z; ++z) {
        // Every stage, and the margin around each, lies on a kept tile of every zoom.
        for (const LonLat& stage : park)
            for (double heading : {0.0, 90.0, 180.0, 270.0}) {
                const WorldPixel p = ToWorldPixel(Offset(stage, 140, heading), z);
                const TileKey key{z, static_cast<int>(p.x / kTileSize), static_cast<int>(p.y / kTileSize)};
                EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << z << " " << heading;
            }
    }
    // A scenario across a country: the cap holds, and what goes is the deepest zooms.
    const std::vector<LonLat> country{{2.35, 48.85}, {5.37, 43.30}, {-1.55, 47.22}};
    OfflineTileArea capped;
    capped.maxTiles = 500;
    const auto few = OfflineTileKeys(country, capped);
    EXPECT_LE(few.size(), 500u);
    EXPECT_LT(few.back().z, 18);
    EXPECT_TRUE(OfflineTileKeys(std::vector<LonLat>{}).empty());
}

TEST(OfflineTileArea, OnlyAMapBasedScenarioWithPositionedStagesHasTiles) {
    Rovanter::Scenario scenario;
    scenario.stages.resize(3);
    scenario.stages[0].x = 6.1459f, scenario.stages[0].y = 46.2f;
    scenario.stages[2].x = 6.1447f, scenario.stages[2].y = 46.2004f;  // stage 1 has no position
    EXPECT_TRUE(StagePositions(scenario).empty()) << "not map based";
    scenario.isMapBased = true;
    EXPECT_EQ(StagePositions(scenario).size(), 2u);
}

// The bundled demo downloaded from a copy of its folder: the tiles of the park come with it
// and count in the loading bar; with the tile server gone, the map at the scenario's fit draws
// every tile it drew online; uninstalling takes them away.
TEST(OfflineTiles, AfterADownloadTheDemoMapDrawsItsTilesWithTheNetworkOff) {
    RovanterTest::TempDir home;
    const fs::path platform = home.Path() / "platform";
    fs::copy(ROVANTER_DEMO_DIR, platform, fs::copy_options::recursive);
    RovanterTest::StartupWorld run("file://" + platform.string(), home.Path() / "data");
    run.db->scenarioId = 1;
    run.db->ScenarioIdWithoutLanguage = "1";
    run.db->templateAssetsKeys = {};
    Engine::World& world = run.h.world();
    InstallOfflineTiles(world);
    ASSERT_TRUE(run.Start(60));
    ASSERT_TRUE(run.Running());

    const Rovanter::Scenario& scenario = *run.db->Running().current;
    const std::vector<LonLat> stages = StagePositions(scenario);
    ASSERT_EQ(stages.size(), 3u);
    const std::size_t tiles = OfflineTileKeys(stages).size();
    std::size_t assets = 0;
    for (const auto& stage : scenario.stages)
        for (const auto& scene : stage.scenes) assets += scene.assets.size();
    EXPECT_FLOAT_EQ(run.db->barLoader->m_sceneFraction, 1.0f / static_cast<float>(assets + tiles)) << "each tile is a step of the bar";
    EXPECT_GE(run.slider->value(), 1.0f - 1e-4f) << "and the bar is full at the end";
    EXPECT_TRUE(run.h.log().ContainsSubstring("map tiles kept for offline play"));

    // The map of the scenario at its fit, drawn from `loader` until its tiles stop arriving.
    auto drawn = [&](std::shared_ptr<TileLoader> loader) {
        Engine::Scene& scene = world.CreateScene("map-" + std::to_string(reinterpret_cast<std::uintptr_t>(loader.get())));
        Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
        auto& map = Engine::UI::CreateFill(canvas.GetGameObject(), "Map").GetGameObject().AddComponent<TiledMap>();
        map.loader = loader;
        run.h.Frames(1);
        const auto fit = map.FitPositions(stages);
        map.SetPositionAndZoom(fit->centre, fit->zoom);
        int last = -1;
        for (int i = 0; i < 200 && map.DrawnTiles() != last; ++i) {
            last = map.DrawnTiles();
            for (int k = 0; k < 5; ++k) {
                run.h.Frames(1);
                run.client->Wait(2);
            }
        }
        return std::pair{map.DrawnTiles(), map.VisibleTiles()};
    };
    const MapSettings settings = MapSettings::For(world);
    // Online, straight from the tile server (nothing read from or written to the cache).
    const auto online = drawn(std::make_shared<TileLoader>(settings.TileSource(), nullptr, run.client));
    ASSERT_GT(online.first, 0);
    fs::remove_all(platform / "files" / "map" / "tiles");
    const auto offline = drawn(MakeTileLoader(world, settings));
    EXPECT_EQ(offline.first, online.first) << "of " << online.second << " tiles in view";

    OfflineTiles().Uninstall(world, 1);
    int left = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(home.Path() / "data" / "tiles", ec), end; !ec && it != end; it.increment(ec))
        left += it->path().extension() == ".tile";
    EXPECT_EQ(left, 0) << "no other scenario holds them";
    EXPECT_EQ(drawn(MakeTileLoader(world, settings)).first, 0) << "and the map has none left to draw";
}

// Over HTTP from the platform's own host: the tiles come with the download, and the tile
// requests carry none of the platform's credentials.
TEST(OfflineTiles, TheTileRequestsOfADownloadCarryNoPlatformToken) {
    RovanterTest::ScenarioServer server;
    const fs::path demo = ROVANTER_DEMO_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        server.Put("/" + fs::relative(entry.path(), demo).generic_string(), body.str());
    }
    RovanterTest::TempDir home;
    RovanterTest::StartupWorld run(server.Base(), home.Path() / "data");
    run.db->scenarioId = 1;
    run.db->ScenarioIdWithoutLanguage = "1";
    run.db->templateAssetsKeys = {};
    InstallOfflineTiles(run.h.world());
    ASSERT_TRUE(run.Start(60));
    ASSERT_TRUE(run.Running());
    int tiles = 0, documents = 0;
    for (const auto& request : server.Requests()) {
        if (request.path.starts_with("/files/map/tiles/")) {
            ++tiles;
            EXPECT_FALSE(request.hasAuthorization) << request.path;
        } else if (request.path.starts_with("/api/")) {
            ++documents;
            EXPECT_EQ(request.authorization, "Bearer test-token") << request.path;
        }
    }
    EXPECT_GT(tiles, 20);
    EXPECT_GT(documents, 0);
}

}  // namespace
