/*
 * Checks the map's geometry: distances, offsets, point-in-polygon, fitting a view and the
 * conversion to world pixels. Results are compared with a separately written formula, with known
 * shapes, or with their own inverse. Positions are given as longitude first, then latitude, in
 * degrees, and distances are in kilometres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "map/geo_math.h"

namespace {
using namespace Rovanter::Map;

// An independent great-circle distance (spherical law of cosines, R = 6371).
double CosinesKm(LonLat a, LonLat b) {
    // Degrees to radians, as the standard trigonometric functions expect.
    const double r = std::numbers::pi / 180;
    return 6371.0 * std::acos(std::sin(a.latitude * r) * std::sin(b.latitude * r) +
                              std::cos(a.latitude * r) * std::cos(b.latitude * r) * std::cos((b.longitude - a.longitude) * r));
}

TEST(GeoMath, DistancesFollowTheMapFormulasAndAgreeWithAGreatCircle) {
    struct Case {
        LonLat a, b;
        double toleranceKm;
    };
    // One degree of latitude is about 111.19 km, so 0.0009 degrees is 0.1 km. Going east, a degree
    // shrinks by cos(46.2°), about 0.692, so the same 0.1 km takes 0.0013 degrees.
    const Case cases[] = {
        {{6.1450, 46.2000}, {6.1450, 46.2009}, 1e-4},       // 100 m north
        {{6.1450, 46.2000}, {6.1463, 46.2000}, 1e-3},       // 100 m east
        {{6.1437, 46.2009}, {6.1461, 46.2001}, 2e-3},       // across the park
        {{2.3522, 48.8566}, {2.3622, 48.8666}, 5e-3},       // a kilometre and a half
    };
    for (const Case& c : cases) {
        const KmDistances d = DistancesKm(c.a, c.b);
        EXPECT_NEAR(d.Length(), HaversineKm(c.a, c.b), c.toleranceKm);
        EXPECT_NEAR(HaversineKm(c.a, c.b), CosinesKm(c.a, c.b), 1e-6);
        // The north-south part is exactly the great circle between the two latitudes.
        const double r = std::numbers::pi / 180;
        // With equal longitudes the cosine of their difference is 1, so that factor drops out of
        // the formula.
        EXPECT_DOUBLE_EQ(d.northSouth, 6371.0 * std::acos(std::sin(c.a.latitude * r) * std::sin(c.b.latitude * r) +
                                                           std::cos(c.a.latitude * r) * std::cos(c.b.latitude * r)));
    }
    // For equal points, rounding can push the argument of acos just above 1, which gives NaN; NaN
    // would fail this check.
    EXPECT_DOUBLE_EQ(DistancesKm({1, 2}, {1, 2}).Length(), 0);
}

TEST(GeoMath, FiftyMetresIsInsideTheDetectionDistanceAndSixtyIsNot) {
    const LonLat stage{6.1448, 46.1991};
    // 45 has to be the whole distance in metres: if 30 were a second displacement at right angles,
    // the length would be about 54 m and exceed the limit of 0.05 km.
    EXPECT_LT(DistancesKm(Offset(stage, 45, 30), stage).Length(), 0.05);
    EXPECT_GT(DistancesKm(Offset(stage, 60, 30), stage).Length(), 0.05);
}

TEST(GeoMath, EvenOddRuleOverPolygons) {
    const std::vector<LonLat> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The outer and inner squares form one corner list, joined by an edge that is walked both
    // ways. From (1.5, 1.5) a ray to the right crosses x = 2 and x = 3, an even count, so the hole
    // is outside; from (0.5, 1.5) it crosses three edges and is inside.
    const std::vector<LonLat> ring{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}};
    struct Case {
        const std::vector<LonLat>* polygon;
        double lon, lat;
        bool inside;
    };
    const Case cases[] = {{&square, 0.5, 0.5, true}, {&square, 1.5, 0.5, false}, {&square, 0.5, -0.1, false},
                          {&ring, 0.5, 1.5, true},   {&ring, 1.5, 1.5, false}};
    for (const Case& c : cases) EXPECT_EQ(PointInPolygon(c.lon, c.lat, *c.polygon), c.inside) << c.lon << "," << c.lat;
    const std::vector<LonLat> two{{0, 0}, {1, 1}};
    EXPECT_FALSE(PointInPolygon(0.5, 0.5, two)) << "fewer than three corners hold nothing";
}

TEST(GeoMath, FitCentresTheBoxAcrossTheAntimeridianAndTakesTheLargestZoom) {
    // The two longitudes are one degree apart across the 180 degree line, while their plain
    // average would be 0, on the other side of the world. The centre may come out as 180 or -180,
    // hence the abs below.
    const std::vector<LonLat> across{{179.5, 10}, {-179.5, 12}};
    auto fit = FitPositions(across, 1024, 1024);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(std::abs(fit->centre.longitude), 180, 1e-9);
    EXPECT_NEAR(fit->centre.latitude, 11, 1e-9);
    EXPECT_GE(fit->zoom, 7) << "a one-degree box, not one around the world";
    const std::vector<LonLat> park{{6.1437, 46.2009}, {6.1461, 46.2001}, {6.1448, 46.1991}};
    fit = FitPositions(park, 1024, 1365);
    ASSERT_TRUE(fit);
    // The box corners combine the smallest longitude with the largest latitude and the reverse; no
    // single position of the park has both values of the second corner.
    const WorldPixel nw = ToWorldPixel({6.1437, 46.2009}, fit->zoom), se = ToWorldPixel({6.1461, 46.1991}, fit->zoom);
    EXPECT_LE(se.x - nw.x, 1024);
    const WorldPixel nw1 = ToWorldPixel({6.1437, 46.2009}, fit->zoom + 1), se1 = ToWorldPixel({6.1461, 46.1991}, fit->zoom + 1);
    // One side that is too long is enough to rule out the next zoom, and which side it is depends
    // on the shape of the box.
    EXPECT_TRUE(se1.x - nw1.x > 1024 || se1.y - nw1.y > 1365) << "one zoom more would not show them all";
    EXPECT_FALSE(FitPositions({}, 100, 100));
}

TEST(GeoMath, WorldPixelsGoBothWays) {
    // The points cover the western and southern hemispheres and a longitude close to 180, at a
    // zoom that is not a whole number.
    for (LonLat p : {LonLat{6.1448, 46.1991}, LonLat{-122.4, 37.8}, LonLat{179.9, -60}}) {
        const LonLat back = FromWorldPixel(ToWorldPixel(p, 17.5), 17.5);
        EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
        EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
    }
}

}  // namespace
