/*
 * Works out which map tiles a scenario needs, downloads the ones the disk cache lacks and pins
 * them under the scenario's name. Steps and Fetch build the same plan through PlanFor, so the
 * number announced matches the calls to step as long as the settings, scenario and area stay the
 * same. Uninstall needs just the scenario id, since the owner name made from it leads back to the
 * pinned tiles.
 */
#include "map/offline_tiles.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "map/map_settings.h"

namespace Rovanter::Map {
namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr std::size_t kTilesInFlight = 6;

// Empty keys mean there is nothing to do, whatever the reason. When there are keys, the source,
// the cache and the HTTP client were all found, which is why Fetch uses them unchecked.
struct Plan {
    std::optional<TileUrlTemplate> source;
    std::shared_ptr<TileDiskCache> cache;
    std::vector<TileKey> keys;
};

Plan PlanFor(Engine::World& world, const Scenario& scenario, const OfflineTileArea& area) {
    Plan plan;
    const std::vector<LonLat> positions = StagePositions(scenario);
    if (positions.empty()) return plan;
    const MapSettings settings = MapSettings::For(world);
    plan.source = settings.TileSource();
    plan.cache = TileCacheOf(world, settings);
    if (!plan.source || !plan.cache || world.GetSystem<Engine::HttpClient>() == nullptr) return plan;
    plan.keys = OfflineTileKeys(positions, area);
    return plan;
}

std::string Name(TileKey key) { return std::to_string(key.z) + "/" + std::to_string(key.x) + "/" + std::to_string(key.y); }

}  // namespace

// x is the longitude and y the latitude. Exactly (0, 0) counts as no position, while a stage with
// one zero, such as (0, 51.5), is kept. Values that are not finite or lie out of range are
// dropped, so they cannot stretch the box in OfflineTileKeys.
std::vector<LonLat> StagePositions(const Scenario& scenario) {
    std::vector<LonLat> out;
    if (!scenario.isMapBased) return out;
    for (const Stage& stage : scenario.stages)
        if ((stage.x != 0 || stage.y != 0) && std::isfinite(stage.x) && std::isfinite(stage.y) && std::abs(stage.x) <= 180 &&
            std::abs(stage.y) <= kMaxLatitude)
            out.push_back({stage.x, stage.y});
    return out;
}

std::vector<TileKey> OfflineTileKeys(std::span<const LonLat> positions, const OfflineTileArea& area) {
    std::vector<TileKey> keys;
    if (positions.empty()) return keys;
    // The bounds start inside out so that the first position sets all four.
    double west = 180, east = -180, south = 90, north = -90;
    for (const LonLat& p : positions) {
        west = std::min(west, p.longitude), east = std::max(east, p.longitude);
        south = std::min(south, p.latitude), north = std::max(north, p.latitude);
    }
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees the same metres
    // take twice the degrees. The floor of 0.05 keeps the division below bounded near the poles.
    const double cosLat = std::max(0.05, std::cos((south + north) / 2 * 3.14159265358979323846 / 180));
    // The fraction serves wide areas and the metres small ones. By default a box 1000 m high gets
    // 250 m on each side, one 400 m high gets 150 m rather than 100, and a single stage, whose
    // span is zero, also gets 150 m.
    const double marginLat = std::max((north - south) * area.marginFraction, area.marginMetres / kMetresPerDegree);
    const double marginLon = std::max((east - west) * area.marginFraction, area.marginMetres / (kMetresPerDegree * cosLat));
    west = std::max(-180.0, west - marginLon), east = std::min(180.0, east + marginLon);
    south = std::max(-kMaxLatitude, south - marginLat), north = std::min(kMaxLatitude, north + marginLat);
    const auto fit = FitPositions(positions, area.fitWidth, area.fitHeight);
    // A small scenario fits deeper than street level: its own fit is kept too.
    const int fitZoom = fit ? fit->zoom : area.deepestZoom;
    const int deepest = std::clamp(std::max(area.deepestZoom, fitZoom), kMinZoom, kMaxZoom);
    // With the default area, a fit of 14 gives zooms 12 to 18 and a fit of 19 gives 16 to 19,
    // within kMinZoom and kMaxZoom.
    const int shallowest = std::clamp(std::min(fitZoom, area.deepestZoom) - area.zoomsAboveFit, kMinZoom, deepest);
    for (int z = shallowest; z <= deepest; ++z) {
        const WorldPixel nw = ToWorldPixel({west, north}, z), se = ToWorldPixel({east, south}, z);
        double x0 = nw.x, x1 = se.x, y0 = nw.y, y1 = se.y;
        // Where the whole scenario is in view, the screen around it is too.
        if (z <= fitZoom + 1) {
            // Widens the range about its centre to at least one full screen area; min and max see
            // to it that a larger box is never cut down.
            const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            x0 = std::min(x0, cx - area.screenHalfWidth), x1 = std::max(x1, cx + area.screenHalfWidth);
            y0 = std::min(y0, cy - area.screenHalfHeight), y1 = std::max(y1, cy + area.screenHalfHeight);
        }
        // A zoom level has 2^z tiles along each axis. The clamps matter at the world's edge, where
        // the widened range can go below zero or the far border would give tile n.
        const int n = 1 << z;
        const int tx0 = std::clamp(static_cast<int>(std::floor(x0 / kTileSize)), 0, n - 1);
        const int tx1 = std::clamp(static_cast<int>(std::floor(x1 / kTileSize)), 0, n - 1);
        const int ty0 = std::clamp(static_cast<int>(std::floor(y0 / kTileSize)), 0, n - 1);
        const int ty1 = std::clamp(static_cast<int>(std::floor(y1 / kTileSize)), 0, n - 1);
        const std::size_t level = static_cast<std::size_t>(tx1 - tx0 + 1) * static_cast<std::size_t>(ty1 - ty0 + 1);
        // A level is taken whole or not at all: with 2900 tiles held and a cap of 3000, a level of
        // 200 ends the list. The first level is let in even when too large, and the loops below
        // then cut it at the cap.
        if (keys.size() + level > area.maxTiles && !keys.empty()) break;  // the deeper zooms are left to the network
        for (int y = ty0; y <= ty1 && keys.size() < area.maxTiles; ++y)
            for (int x = tx0; x <= tx1 && keys.size() < area.maxTiles; ++x) keys.push_back({z, x, y});
    }
    return keys;
}

std::string OfflineTileOwner(int scenarioId) { return "scenario-" + std::to_string(scenarioId); }

std::size_t OfflineTiles::Steps(Engine::World& world, const Scenario& scenario) { return PlanFor(world, scenario, area).keys.size(); }

// The scenario is taken as a shared pointer by value, so it stays alive while the routine is
// suspended. The world is a reference and has to outlive the routine.
Engine::Routine OfflineTiles::Fetch(Engine::World& world, std::shared_ptr<const Scenario> scenario, int scenarioId,
                                    std::function<void()> step) {
    if (!scenario) co_return;
    const Plan plan = PlanFor(world, *scenario, area);
    if (plan.keys.empty()) co_return;
    Engine::HttpClient* http = world.GetSystem<Engine::HttpClient>();
    int had = 0, fetched = 0, missing = 0;
    // Handles one finished request. An empty why means the tile was stored; a failure is logged
    // and counted but does not stop the others, and step runs either way so that the progress
    // reaches its total.
    auto keep = [&](TileKey key, Engine::HttpRequest& request) {
        std::string why;
        if (request.IsNetworkError() || request.IsHttpError()) {
            why = request.Error().empty() ? "status " + std::to_string(request.ResponseCode()) : request.Error();
        } else {
            auto body = request.Handler() ? request.Handler()->Data() : request.Bytes();
            const auto* begin = reinterpret_cast<const std::uint8_t*>(body.data());
            const std::vector<std::uint8_t> bytes(begin, begin + body.size());
            why = CheckTileBytes(bytes);
            if (why.empty() && !plan.cache->Write(*plan.source, key, bytes)) why = "the cache did not keep it";
        }
        if (why.empty()) ++fetched;
        else {
            ++missing;
            Engine::Log::Info("[OfflineTiles] tile " + Name(key) + " not kept: " + why);
        }
        step();
    };
    // A few tiles at a time: hundreds of small files one after the other would take long.
    std::deque<std::pair<TileKey, Engine::HttpRequest>> inFlight;
    for (const TileKey& key : plan.keys) {
        // Tiles already on disk count as a step without a request, so a repeated download asks
        // just for what is missing.
        if (plan.cache->Has(*plan.source, key)) {
            ++had;
            step();
            continue;
        }
        // The tile server is not the platform: the request carries no header of ours.
        inFlight.emplace_back(key, http->Get(plan.source->Url(key), {}, std::make_unique<CappedMemoryHandler>(kMaxTileBytes)));
        // The queue fills to six, then the oldest request is awaited and removed, leaving five
        // before the next key is added.
        if (inFlight.size() < kTilesInFlight) continue;
        co_await inFlight.front().second;
        keep(inFlight.front().first, inFlight.front().second);
        inFlight.pop_front();
    }
    // Up to five requests are still open when the keys run out.
    while (!inFlight.empty()) {
        co_await inFlight.front().second;
        keep(inFlight.front().first, inFlight.front().second);
        inFlight.pop_front();
    }
    // Pins the whole list once the queue is empty, including tiles that were in the cache before
    // this download, so this scenario holds those too.
    plan.cache->Pin(OfflineTileOwner(scenarioId), *plan.source, plan.keys);
    Engine::Log::Info("[OfflineTiles] scenario " + std::to_string(scenarioId) + ": " + std::to_string(had + fetched) + " of " +
                      std::to_string(plan.keys.size()) + " map tiles kept for offline play (" + std::to_string(fetched) + " fetched, " +
                      std::to_string(missing) + " not available)");
}

void OfflineTiles::Uninstall(Engine::World& world, int scenarioId) {
    const MapSettings settings = MapSettings::For(world);
    auto cache = TileCacheOf(world, settings);
    if (!cache) return;
    const int removed = cache->Unpin(OfflineTileOwner(scenarioId));
    Engine::Log::Info("[OfflineTiles] scenario " + std::to_string(scenarioId) + " uninstalled: " + std::to_string(removed) +
                      " map tiles removed (those another scenario holds stay)");
}

void InstallOfflineTiles(Engine::World& world) {
    auto& parts = world.Service<DownloadParts>().parts;
    // The part is recognised by its type, so an OfflineTiles already in the list stays as it is,
    // with its own area.
    for (const auto& part : parts)
        if (dynamic_cast<const OfflineTiles*>(part.get())) return;
    parts.push_back(std::make_shared<OfflineTiles>());
}

}  // namespace Rovanter::Map
