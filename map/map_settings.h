// What the map takes from the player's settings: where tiles come from and how much of them the
// disk keeps, how near a stage counts as reached, the test mode's finger sequence, and the
// geofence filter that keeps a jumpy fix from unlocking or relocking a stage. The app installs
// its own as a world service; without one the defaults below stand, with the tiles of the
// content platform's own folder tree (the bundled demo's drawn park).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "map/tiled_map.h"

namespace Rovanter::Map {

struct MapSettings {
    std::string tileUrl;                           // empty: <platform>/files/map/tiles/{z}/{x}/{y}.png
    std::uint64_t tileCacheBytes = 64ull << 20;     // the disk cache's cap
    std::filesystem::path tileCacheFolder;         // empty: <data>/tiles
    double distanceDetectionKm = 0.03;
    std::array<int, 6> godModSequence{1, 2, 3, 4, 3, 2};
    // The touch of GpsCheat moves the player (no device source: desktop play).
    bool touchMovesPlayer = true;
    // Geofence filter: fixes inside before an entry counts, metres beyond the edge before an exit
    // counts, and the worst accuracy a fix may have to be used. Off: the plain rules (a stage is
    // in range at the first fix near it).
    bool steadyGeofence = false;
    int dwellFixes = 3;
    double exitMarginMetres = 15;
    double worstAccuracyMetres = 40;

    // The world's settings with the defaults filled in.
    static MapSettings For(Engine::World& world);
    // The tile template in force (checked); none when it may not be used (logged).
    std::optional<TileUrlTemplate> TileSource() const;
};

// The player's map settings for this world: the tile address and the steady rule as MapSettings,
// and the position's source (gpsd, a replayed track; none: the desktop's stand-ins). A track
// that cannot be read is reported in `error` and leaves the stand-ins.
struct PlayerMapOptions {
    std::string tileUrl;
    bool steadyGeofence = false;
    std::string gpsd;  // host:port
    std::filesystem::path locationFile;
    double locationSpeed = 1;
    std::optional<std::array<int, 6>> testModeFingers;  // none: the default sequence
};
bool InstallPlayerMap(Engine::World& world, const PlayerMapOptions& options, std::string* error);

// The loader a map view of this world uses: the world's HTTP client and the shared disk cache.
std::shared_ptr<TileLoader> MakeTileLoader(Engine::World& world, const MapSettings& settings);
// The disk cache of the world (made on first use from the settings).
std::shared_ptr<TileDiskCache> TileCacheOf(Engine::World& world, const MapSettings& settings);

}  // namespace Rovanter::Map
