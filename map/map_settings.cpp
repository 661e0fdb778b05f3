/*
 * Works out the settings a map runs with and makes the tile loader from them. InstallPlayerMap
 * writes the player's options into the world's MapSettings and chooses the position source.
 * MapSettings::For later copies those settings and fills the gaps from the HTTP client, the
 * platform and the location service. MakeTileLoader joins the checked tile address to a disk cache
 * shared through the world. Install before a map scene is built, because the scene reads its
 * settings while building.
 */
#include "map/map_settings.h"

#include <map>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_services.h"
#include "map/location_service.h"

namespace Rovanter::Map {
namespace {
// The shared cache of a world: one object per folder, so its byte count stays true.
struct TileCaches {
    std::map<std::filesystem::path, std::shared_ptr<TileDiskCache>> byFolder;
};
}  // namespace

MapSettings MapSettings::For(Engine::World& world) {
    // Works on a copy: the defaults filled in below are never written back to the service, and are
    // worked out afresh at each call.
    MapSettings s = world.GetService<MapSettings>() ? *world.GetService<MapSettings>() : MapSettings{};
    if (s.tileUrl.empty())
        if (auto* http = world.GetSystem<Engine::HttpClient>(); http && !http->Settings().platformBase.empty()) {
            // Trailing slashes are dropped because the path added next begins with one. The braces
            // stay in the text for TileUrlTemplate to parse.
            std::string base = http->Settings().platformBase;
            while (!base.empty() && base.back() == '/') base.pop_back();
            s.tileUrl = base + "/files/map/tiles/{z}/{x}/{y}.png";
        }
    // Without a data folder this stays empty, and TileCacheOf then gives no disk cache.
    if (s.tileCacheFolder.empty())
        if (auto* platform = world.GetSystem<Engine::PlatformServices>(); platform && platform->persistentData)
            s.tileCacheFolder = platform->persistentData->Path() / "tiles";
    // A source other than the scripted one turns touch movement off, even where the settings ask
    // for it, so touches do not compete with its fixes. With no source at all the setting stands.
    if (const LocationService* location = LocationService::Find(world); location && location->Source() &&
                                                                       location->Source()->Name() != "scripted")
        s.touchMovesPlayer = false;
    return s;
}

std::optional<TileUrlTemplate> MapSettings::TileSource() const {
    std::string why;
    auto source = TileUrlTemplate::Parse(tileUrl, &why);
    // An empty address is not worth a warning: it means that no source was set and no platform
    // address could stand in.
    if (!source && !tileUrl.empty()) Engine::Log::Warning("[MapSettings] tile address refused: " + why);
    return source;
}

bool InstallPlayerMap(Engine::World& world, const PlayerMapOptions& options, std::string* error) {
    MapSettings& settings = world.Service<MapSettings>();
    if (options.testModeFingers) settings.godModSequence = *options.testModeFingers;
    if (std::string why; !options.tileUrl.empty() && !TileUrlTemplate::Parse(options.tileUrl, &why)) {
        // The map then draws no tiles rather than ask anything of an address it may not use.
        if (error) *error = "tile address " + options.tileUrl + " refused: " + why;
        // The refused address is stored on purpose. Left empty, For would replace it with the
        // platform's tiles; kept, it is refused again in TileSource. This return also comes before
        // the position source is chosen.
        settings.tileUrl = options.tileUrl;
        settings.steadyGeofence = options.steadyGeofence;
        return false;
    }
    settings.tileUrl = options.tileUrl;
    settings.steadyGeofence = options.steadyGeofence;
    LocationService& location = LocationService::Of(world);
    // A track file wins over gpsd when both are given. If it cannot be read, the current source
    // stays, but the tile address and steady rule above are already in force.
    if (!options.locationFile.empty()) {
        std::string why;
        auto track = TrackReplaySource::FromFile(options.locationFile, options.locationSpeed, &why);
        if (!track) {
            if (error) *error = "--location " + options.locationFile.string() + ": " + why;
            return false;
        }
        location.SetSource(std::move(track));
    } else if (!options.gpsd.empty()) {
        const auto colon = options.gpsd.rfind(':');
        location.SetSource(std::make_unique<GpsdLocationSource>(options.gpsd.substr(0, colon), options.gpsd.substr(colon + 1)));
    }
    return true;
}

std::shared_ptr<TileDiskCache> TileCacheOf(Engine::World& world, const MapSettings& settings) {
    if (settings.tileCacheFolder.empty()) return nullptr;
    // The folder alone is the key, so the first caller's byte cap holds for later callers with the
    // same folder, even if their settings name another.
    auto& slot = world.Service<TileCaches>().byFolder[settings.tileCacheFolder];
    if (!slot) slot = std::make_shared<TileDiskCache>(settings.tileCacheFolder, settings.tileCacheBytes);
    return slot;
}

std::shared_ptr<TileLoader> MakeTileLoader(Engine::World& world, const MapSettings& settings) {
    return std::make_shared<TileLoader>(settings.TileSource(), TileCacheOf(world, settings), world.GetSystem<Engine::HttpClient>());
}

}  // namespace Rovanter::Map
