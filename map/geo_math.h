// The geography the map stands on: distances on a spherical earth, the Web Mercator projection
// of 256-pixel tiles, fitting a set of positions into a view, and the even-odd point-in-polygon
// test. Positions are (longitude, latitude) in degrees unless a name says otherwise.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace Rovanter::Map {

inline constexpr double kEarthRadiusKm = 6371.0;
inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 20;
// Web Mercator stops here: the square world of the tiles.
inline constexpr double kMaxLatitude = 85.05112878;

struct LonLat {
    double longitude = 0, latitude = 0;
    bool operator==(const LonLat&) const = default;
};

// East-west and north-south distances in kilometres between two points, by the map's own
// formulas: the east-west distance is the mean of the arc along each point's latitude circle
// measured as a great circle, the north-south one the great circle between the latitudes.
struct KmDistances {
    double eastWest = 0, northSouth = 0;
    double Length() const;
};
KmDistances DistancesKm(LonLat a, LonLat b);
// The great-circle distance by the haversine formula (for checks and the distance label).
double HaversineKm(LonLat a, LonLat b);

// World pixel of a position at a (possibly fractional) zoom: x east, y south, 256 << zoom wide.
struct WorldPixel {
    double x = 0, y = 0;
};
WorldPixel ToWorldPixel(LonLat position, double zoom);
LonLat FromWorldPixel(WorldPixel pixel, double zoom);
double WorldSize(double zoom);

// The centre of the positions' bounding box (longitudes wrapped across 180 degrees when that
// makes the box narrower) and the largest whole zoom at which all of them fit in a view of
// viewWidth x viewHeight pixels, within kMinZoom..kMaxZoom. None for no positions.
struct Fit {
    LonLat centre;
    int zoom = kMinZoom;
};
std::optional<Fit> FitPositions(std::span<const LonLat> positions, double viewWidth, double viewHeight);

// Even-odd crossing rule over the corners in order (the last joins the first), in the flat
// (longitude, latitude) plane. Fewer than three corners contain nothing.
bool PointInPolygon(double longitude, double latitude, std::span<const LonLat> corners);
// The same over a flat array longitude, latitude, longitude, latitude, ...
bool PointInPolygon(double longitude, double latitude, std::span<const double> lonLatPairs);

// A position `metres` away along `headingDegrees` (0 north, 90 east), on the sphere.
LonLat Offset(LonLat from, double metres, double headingDegrees);

}  // namespace Rovanter::Map
