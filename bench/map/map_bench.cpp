// The stage map's costs: one headless frame of the map view with 30 visible tiles and 50
// markers while a finger pans it (goal under 1 ms), and the geofence test of one position fix
// against 1,000 enabled areas of 50 corners each (goal under 100 us).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "map/geofencing.h"
#include "map/marker_pictures.h"
#include "map/tiled_map.h"

namespace {
using namespace Rovanter::Map;

void BM_MapFramePanning(benchmark::State& state) {
    Engine::Harness h(1536, 2048);
    Engine::LogCapture quiet;
    Engine::Scene& scene = h.world().CreateScene("bench");
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
    auto& map = Engine::UI::CreateFill(canvas.GetGameObject(), "Map").GetGameObject().AddComponent<TiledMap>();
    map.loader = std::make_shared<TileLoader>(std::nullopt, nullptr, nullptr);
    auto tile = std::make_shared<Engine::Texture>(256, 256);
    const int z = 18;
    const WorldPixel c = ToWorldPixel({6.1450, 46.2000}, z);
    for (int dx = -12; dx <= 12; ++dx)
        for (int dy = -12; dy <= 12; ++dy)
            map.loader->Put({z, static_cast<int>(c.x / 256) + dx, static_cast<int>(c.y / 256) + dy}, tile, -10);
    map.SetPositionAndZoom({6.1450, 46.2000}, z);
    for (int i = 0; i < 50; ++i)
        map.AddMarker({6.1440 + 0.00004 * (i % 10) * 5, 46.1990 + 0.00004 * (i / 10) * 5}, "", PinPicture(PinKind::ToDo));
    h.Frames(3);
    float x = 400;
    h.world().input.PointerDown(0, {x, 1000});
    h.Frames(1);
    for (auto _ : state) {
        x = x > 1200 ? 400 : x + 6;
        h.world().input.PointerMove(0, {x, 1000});
        h.world().Step(1.0f / 60);
    }
    state.counters["tiles"] = map.VisibleTiles();
    state.counters["drawn"] = map.DrawnTiles();
    state.counters["markers"] = static_cast<double>(map.Markers().size());
}
BENCHMARK(BM_MapFramePanning)->Unit(benchmark::kMicrosecond);

// 1,000 enabled areas of 50 corners in a 40 x 25 grid over a town, like a big hunt's fences.
void AddTownAreas(Geofencing& fencing) {
    for (int a = 0; a < 1000; ++a) {
        auto area = std::make_shared<GeographicArea>();
        const double lon = 6.10 + 0.003 * (a % 40), lat = 46.17 + 0.003 * (a / 40);
        for (int k = 0; k < 50; ++k) {
            const double t = 2 * 3.14159265 * k / 50, r = 0.0008 * (1 + 0.2 * std::sin(5 * t));
            area->AddPoint(lon + r * std::cos(t), lat + r * std::sin(t));
        }
        area->AreaIsEnable = true;
        GeofenceWithEvent entry;
        entry.GeographicArea = area;
        fencing.GeofenceWithEvent.push_back(std::move(entry));
    }
    fencing.InitGeofences();
}

// The fence test of one fix (the entry, or none), without the log line's distance.
void BM_GeofenceFix1000Areas(benchmark::State& state) {
    Engine::Harness h;
    // The lines of each fix are the log's cost, not the test's.
    const Engine::LogLevel verbosity = Engine::Log::Verbosity();
    Engine::Log::SetVerbosity(Engine::LogLevel::Warning);
    auto& fencing = h.world().CreateObject("fences").AddComponent<Geofencing>();
    AddTownAreas(fencing);
    double lon = 6.10;
    for (auto _ : state) {
        lon = lon > 6.22 ? 6.10 : lon + 0.00037;
        fencing.CheckIfPositionIsInFence({lon, 46.2301});
    }
    state.counters["areas"] = static_cast<double>(fencing.Geofences.size());
    Engine::Log::SetVerbosity(verbosity);
}
BENCHMARK(BM_GeofenceFix1000Areas)->Unit(benchmark::kMicrosecond);

// The distance to the nearest corner that a fix outside every area logs ("Closest Distance").
void BM_GeofenceClosestDistance1000Areas(benchmark::State& state) {
    Engine::Harness h;
    auto& fencing = h.world().CreateObject("fences").AddComponent<Geofencing>();
    AddTownAreas(fencing);
    double lon = 6.10, sum = 0;
    for (auto _ : state) {
        lon = lon > 6.22 ? 6.10 : lon + 0.00037;
        sum += fencing.ClosestSquaredKm({lon, 46.2301});
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GeofenceClosestDistance1000Areas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
