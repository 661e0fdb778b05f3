// The map of a downloaded scenario works with no network: its download fetches the tiles of the
// stages' area into the disk cache and holds them there until the scenario is uninstalled (a
// tile another scenario also holds stays). The area is the stages' bounding box with a margin,
// and, at the shallow zooms where the whole scenario is in view, a phone screen's worth around
// it; the zooms run from two above the scenario's fit (or street level, when the fit is deeper)
// down to street level (or the fit), with a cap on the number of tiles (the deepest zooms go
// first when there are too many).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/download_parts.h"
#include "map/geo_math.h"
#include "map/tile_source.h"

namespace Rovanter::Map {

struct OfflineTileArea {
    double marginFraction = 0.25;    // of the box's span, on each side
    double marginMetres = 150;       // at least
    double fitWidth = 680, fitHeight = 1020;        // map pixels the fit zoom fills (a phone's view less the bars)
    double screenHalfWidth = 640, screenHalfHeight = 1280;  // map pixels around the area at shallow zooms
    int deepestZoom = 18;    // street level
    int zoomsAboveFit = 2;   // the player zooms out to see around
    std::size_t maxTiles = 3000;
};

// The tiles covering the positions, shallowest zoom first.
std::vector<TileKey> OfflineTileKeys(std::span<const LonLat> positions, const OfflineTileArea& area = {});

// The stages of a map-based scenario that have a position (none for another scenario).
std::vector<LonLat> StagePositions(const Scenario& scenario);

// The owner name under which a scenario holds its tiles in the cache.
std::string OfflineTileOwner(int scenarioId);

class OfflineTiles final : public DownloadPart {
  public:
    std::size_t Steps(Engine::World& world, const Scenario& scenario) override;
    Engine::Routine Fetch(Engine::World& world, std::shared_ptr<const Scenario> scenario, int scenarioId,
                          std::function<void()> step) override;
    void Uninstall(Engine::World& world, int scenarioId) override;
    OfflineTileArea area;
};

// Adds the map's part to the world's download parts (once).
void InstallOfflineTiles(Engine::World& world);

}  // namespace Rovanter::Map
