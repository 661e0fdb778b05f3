/*
 * Converts between degrees, kilometres and tile pixels and answers inside-or-outside questions,
 * keeping no state between calls. Angles become radians through kRad on the way in and degrees
 * again on the way out. FitPositions tests each zoom by projecting its box corners with
 * ToWorldPixel, and both PointInPolygon overloads hand their corners to the one EvenOdd template
 * through a small accessor.
 */
#include "map/geo_math.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <numbers>

namespace Rovanter::Map {
namespace {
constexpr double kRad = std::numbers::pi / 180.0;

// arccos of a value that rounding may push just past [-1, 1].
double SafeAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }
}  // namespace

double KmDistances::Length() const { return std::sqrt(eastWest * eastWest + northSouth * northSouth); }

KmDistances DistancesKm(LonLat a, LonLat b) {
    const double phi1 = a.latitude * kRad, phi2 = b.latitude * kRad;
    const double dLambda = (b.longitude - a.longitude) * kRad;
    const double s1 = std::sin(phi1), c1 = std::cos(phi1), s2 = std::sin(phi2), c2 = std::cos(phi2);
    KmDistances d;
    // One degree of longitude between latitudes 0 and 60 gives about 111.2 and 55.6 km, so the
    // mean is 83.4.
    d.eastWest = 0.5 * (kEarthRadiusKm * std::abs(SafeAcos(s1 * s1 + c1 * c1 * std::cos(dLambda))) +
                        kEarthRadiusKm * std::abs(SafeAcos(s2 * s2 + c2 * c2 * std::cos(dLambda))));
    // The sum is the cosine of the latitude difference, so the result is never negative and the
    // order of the points does not matter.
    d.northSouth = kEarthRadiusKm * SafeAcos(s1 * s2 + c1 * c2);
    return d;
}

double HaversineKm(LonLat a, LonLat b) {
    const double phi1 = a.latitude * kRad, phi2 = b.latitude * kRad;
    const double dPhi = phi2 - phi1, dLambda = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2) + std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // For nearly opposite points rounding can lift h above 1, where asin would return NaN.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

double WorldSize(double zoom) { return kTileSize * std::exp2(zoom); }

WorldPixel ToWorldPixel(LonLat position, double zoom) {
    const double size = WorldSize(zoom);
    // At a pole the cosine nears zero and y would run off the world, so latitudes beyond the limit
    // land on its top or bottom edge.
    const double lat = std::clamp(position.latitude, -kMaxLatitude, kMaxLatitude) * kRad;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0;
    // Longitude is not wrapped: 190 gives an x beyond the world's width, which FitPositions needs
    // for its wrapped box.
    return {(position.longitude + 180.0) / 360.0 * size, y * size};
}

LonLat FromWorldPixel(WorldPixel pixel, double zoom) {
    const double size = WorldSize(zoom);
    const double n = std::numbers::pi * (1.0 - 2.0 * pixel.y / size);
    return {pixel.x / size * 360.0 - 180.0, std::atan(std::sinh(n)) / kRad};
}

std::optional<Fit> FitPositions(std::span<const LonLat> positions, double viewWidth, double viewHeight) {
    if (positions.empty()) return std::nullopt;
    // With wrap, negative longitudes move up a full turn: 170 and -170 span 340 degrees plain, but
    // 20 wrapped (170 to 190).
    auto box = [&](bool wrap) {
        double west = 1e9, east = -1e9, south = 1e9, north = -1e9;
        for (const LonLat& p : positions) {
            const double lon = wrap && p.longitude < 0 ? p.longitude + 360.0 : p.longitude;
            west = std::min(west, lon), east = std::max(east, lon);
            south = std::min(south, p.latitude), north = std::max(north, p.latitude);
        }
        return std::array<double, 4>{west, east, south, north};
    };
    auto plain = box(false), wrapped = box(true);
    // Across the antimeridian the wrapped box is the narrower one.
    const auto& b = (wrapped[1] - wrapped[0] < plain[1] - plain[0]) ? wrapped : plain;
    Fit fit;
    double lon = (b[0] + b[1]) / 2.0;
    // A wrapped centre can pass 180: 170 and -160 give 185, brought back to -175.
    if (lon > 180.0) lon -= 360.0;
    fit.centre = {lon, (b[2] + b[3]) / 2.0};
    fit.zoom = kMinZoom;
    // Going from the closest zoom outwards makes the first fit the largest. A single position has
    // no extent and gets kMaxZoom in any view of non-negative size; if nothing fits, kMinZoom
    // stays.
    for (int z = kMaxZoom; z >= kMinZoom; --z) {
        const WorldPixel nw = ToWorldPixel({b[0], b[3]}, z), se = ToWorldPixel({b[1], b[2]}, z);
        if (se.x - nw.x <= viewWidth && se.y - nw.y <= viewHeight) {
            fit.zoom = z;
            break;
        }
    }
    return fit;
}

namespace {
template <class Corner>
bool EvenOdd(double longitude, double latitude, std::size_t n, Corner corner) {
    if (n < 3) return false;
    bool inside = false;
    // j trails i by one corner and starts at the last, which closes the ring.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = corner(i);
        const auto [xj, yj] = corner(j);
        // Comparing with > on both ends counts a corner lying exactly on the latitude once for two
        // edges passing through it, and skips level edges, so yj - yi is never zero here.
        if (((yi > latitude) != (yj > latitude)) && longitude < xi + (latitude - yi) * (xj - xi) / (yj - yi)) inside = !inside;
    }
    return inside;
}
}  // namespace

bool PointInPolygon(double longitude, double latitude, std::span<const double> xy) {
    return EvenOdd(longitude, latitude, xy.size() / 2, [&](std::size_t i) { return std::pair{xy[2 * i], xy[2 * i + 1]}; });
}

bool PointInPolygon(double longitude, double latitude, std::span<const LonLat> corners) {
    return EvenOdd(longitude, latitude, corners.size(),
                   [&](std::size_t i) { return std::pair{corners[i].longitude, corners[i].latitude}; });
}

LonLat Offset(LonLat from, double metres, double headingDegrees) {
    const double d = metres / 1000.0 / kEarthRadiusKm, t = headingDegrees * kRad;
    const double phi1 = from.latitude * kRad, l1 = from.longitude * kRad;
    const double phi2 = std::asin(std::sin(phi1) * std::cos(d) + std::cos(phi1) * std::sin(d) * std::cos(t));
    // atan2 keeps the sign of the heading's sine, so a westward heading lowers the longitude.
    const double l2 = l1 + std::atan2(std::sin(t) * std::sin(d) * std::cos(phi1), std::cos(d) - std::sin(phi1) * std::sin(phi2));
    return {l2 / kRad, phi2 / kRad};
}

}  // namespace Rovanter::Map
