/*
 * Drives the geofence component with a few hand-placed squares and with large random sets of
 * polygons, then checks the save files of areas and routes. The fixture's Make turns areas into a
 * Geofencing component whose listeners record into raised; the cases then feed it positions and
 * read that list, the log or the returned index. For the random areas a plain reading of the rule
 * gives the expected answer. The file cases save one object into a temporary folder, load a second
 * one from there and compare them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/app/harness.h"
#include "map/geofencing.h"
#include "map/map_settings.h"
#include "map/route_waypoints.h"

namespace {
using namespace Rovanter::Map;
namespace fs = std::filesystem;

// (lon, lat) is the south-west corner and side is in degrees, so 0.002 gives a box about 220 m
// tall but narrower from east to west at these latitudes. The corners run counterclockwise.
std::shared_ptr<GeographicArea> Square(double lon, double lat, double side, bool enabled = true) {
    auto area = std::make_shared<GeographicArea>();
    area->AddPoint(lon, lat);
    area->AddPoint(lon + side, lat);
    area->AddPoint(lon + side, lat + side);
    area->AddPoint(lon, lat + side);
    area->AreaIsEnable = enabled;
    return area;
}

struct FenceFixture : testing::Test {
    Engine::Harness h;
    Geofencing* fencing = nullptr;
    std::vector<int> raised;

    // Each call adds another component to the same world and points fencing at it, so a repeated
    // call starts without memory of earlier positions. InitGeofences comes last because it works
    // from the list filled here.
    void Make(std::vector<std::shared_ptr<GeographicArea>> areas) {
        fencing = &h.world().CreateObject("fences").AddComponent<Geofencing>();
        for (std::size_t i = 0; i < areas.size(); ++i) {
            GeofenceWithEvent entry;
            entry.GeographicArea = areas[i];
            // i is captured by value and counts in areas, disabled ones included. Geofences leaves
            // disabled areas out, so its indices match these only up to the first disabled area.
            entry.OnGeographicAreaEnter.AddListener([this, i] { raised.push_back(static_cast<int>(i)); });
            fencing->GeofenceWithEvent.push_back(std::move(entry));
        }
        fencing->InitGeofences();
    }
};

TEST_F(FenceFixture, TheFirstContainingAreaRaisesItsEventAndLogsItsId) {
    // The boxes overlap from 6.145 to 6.146 east and from 46.1995 to 46.201 north. The point
    // 6.1455, 46.2000 therefore lies in both, and 6.1468 is past the first box's east edge at
    // 6.146.
    Make({Square(6.144, 46.199, 0.002), Square(6.145, 46.1995, 0.002), Square(6.0, 46.0, 0.01, false)});
    ASSERT_EQ(fencing->Geofences.size(), 2u) << "a disabled area gets no fence";
    fencing->CheckIfPositionIsInFence({6.1455, 46.2000});  // inside both
    EXPECT_EQ(raised, std::vector<int>{0});
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Info, "Player enter geoFenceId: 0"));
    fencing->CheckIfPositionIsInFence({6.1455, 46.2000});
    EXPECT_EQ(raised.size(), 2u) << "the plain rule has no memory: every fix inside raises again";
    fencing->CheckIfPositionIsInFence({6.1468, 46.2013});  // inside the second only
    EXPECT_EQ(raised.back(), 1);
}

TEST_F(FenceFixture, OutsideEveryAreaTheDistanceToTheNearestCornerIsLogged) {
    Make({Square(6.144, 46.199, 0.002)});
    const LonLat point = Offset({6.146, 46.200}, 1000, 90);  // 1 km east of the box's east edge
    fencing->CheckIfPositionIsInFence(point);
    EXPECT_TRUE(raised.empty());
    // All four corners are measured rather than only the two eastern ones, so the expected text
    // doesn't assume which corner is nearest.
    double best = 1e9;
    for (LonLat corner : {LonLat{6.146, 46.199}, LonLat{6.146, 46.201}, LonLat{6.144, 46.199}, LonLat{6.144, 46.201}})
        best = std::min(best, DistancesKm(corner, point).Length());
    char expected[64];
    // The comparison is on text: %g keeps six significant digits, so the logged distance must come
    // out the same to that precision.
    std::snprintf(expected, sizeof expected, "Closest Distance %g km", best);
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Info, expected)) << expected;
}

TEST_F(FenceFixture, AJitteryTrackAtAnEdgeFlipsThePlainRuleAndEntersOnceWithTheSteadyOne) {
    // Fixes alternating a few metres either side of the west edge, then well inside, one
    // wild fix out, and back in.
    const LonLat edge{6.144, 46.200};
    std::vector<std::pair<LonLat, double>> track;
    // Even steps go 3 m west, outside, and odd ones 3 m east, inside, which puts four of the eight
    // fixes in the area. The second value of each pair is the accuracy in metres.
    for (int i = 0; i < 8; ++i) track.push_back({Offset(edge, 3, i % 2 ? 90 : 270), 5});
    for (int i = 0; i < 4; ++i) track.push_back({Offset(edge, 30, 90), 5});
    track.push_back({Offset(edge, 200, 270), 120});  // a bad fix far away
    track.push_back({Offset(edge, 8, 270), 5});       // just outside, within the margin
    for (int i = 0; i < 4; ++i) track.push_back({Offset(edge, 30, 90), 5});
    for (bool steady : {false, true}) {
        raised.clear();
        // A new component for each rule, so the steady pass can't inherit a count or an entered
        // state from the plain one.
        Make({Square(6.144, 46.199, 0.002)});
        fencing->steady = steady;
        for (auto [p, accuracy] : track) fencing->CheckIfPositionIsInFence(p, accuracy);
        // Twelve for the plain rule: four from the alternating fixes and four from each of the two
        // groups 30 m inside. The fixes 200 m and 8 m outside add nothing.
        if (steady) EXPECT_EQ(raised.size(), 1u) << "one entry for one stay";
        else EXPECT_EQ(raised.size(), 4u + 4u + 4u) << "every fix inside raises";
    }
}

// The plain rule read straight, every fence and every corner in order, nothing skipped: what the
// indexed fence must match exactly.
struct PlainRule {
    // Index into the fences given, empty when none contains the point.
    std::optional<std::size_t> entered;
    // In squared kilometres; it stays infinite when there are no fences and becomes 0 when one
    // contains the point.
    double closest = std::numeric_limits<double>::infinity();
};
PlainRule BruteForce(const std::vector<Geofencing::Geofence>& fences, LonLat p) {
    PlainRule out;
    // Squared distances avoid a root and order the same way. The results are later compared for
    // exact equality, so a formula that rounds differently here would fail the comparison.
    auto square = [&](double lng, double lat, double cLng, double cLat) {
        const KmDistances d = DistancesKm({cLng, cLat}, {lng, lat});
        return d.eastWest * d.eastWest + d.northSouth * d.northSouth;
    };
    for (std::size_t i = 0; i < fences.size(); ++i) {
        const auto& f = fences[i];
        double lng = p.longitude, lat = p.latitude;
        // Brings the point to the same turn as the fence. With a left edge at 179.5 and a fix at
        // -179.8 the difference is 359.3, so the fix becomes 180.2 and can be compared with the
        // box directly.
        if (f.left - lng > 180) lng += 360;
        else if (f.left - lng < -180) lng -= 360;
        bool corners = false;
        // Outside the bounding box, the polygon's own points are measured only if a box corner
        // beats the best distance so far. That makes the result depend on the order of the fences,
        // so the loop must keep it.
        if (lng < f.left || lng > f.right || lat > f.top || lat < f.bottom) {
            for (auto [x, y] : {std::pair{f.left, f.top}, {f.right, f.top}, {f.left, f.bottom}, {f.right, f.bottom}})
                if (square(lng, lat, x, y) < out.closest) corners = true;
        } else if (PointInPolygon(lng, lat, f.points)) {
            out.entered = i;
            out.closest = 0;
            return out;
        } else {
            // Inside the box but outside the polygon, the points are measured whatever the box
            // corners would say.
            corners = true;
        }
        // points is a flat list of longitude, latitude pairs, hence the step of two.
        if (corners)
            for (std::size_t k = 0; k + 1 < f.points.size(); k += 2) out.closest = std::min(out.closest, square(lng, lat, f.points[k], f.points[k + 1]));
    }
    return out;
}

TEST_F(FenceFixture, TheIndexedFenceFindsWhatTheWholeRuleFindsOnRandomAreas) {
    // The fixed seed repeats the same areas and fixes on every run with the same standard library;
    // the real distribution may differ between libraries.
    std::mt19937 random(1234);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    struct Region {
        const char* name;
        double west, east, south, north, radius;
    };
    // A park crowded with small overlapping areas, a country of large ones, and areas across 180
    // degrees and near a pole that the grid cannot place.
    const Region regions[] = {{"park", 6.10, 6.16, 46.17, 46.22, 0.002},
                              {"country", -5, 8, 42, 51, 0.8},
                              {"date line", 178.5, 181.5, -18, -15, 0.6},
                              {"polar", -40, 40, 80, 89, 3}};
    for (const Region& region : regions) {
        std::vector<std::shared_ptr<GeographicArea>> areas;
        for (int a = 0; a < 150; ++a) {
            auto area = std::make_shared<GeographicArea>();
            const double lon = uniform(region.west, region.east), lat = uniform(region.south, region.north);
            // Every seventeenth area gets two points, which enclose nothing; the others get 3 to
            // 32.
            const int corners = a % 17 == 0 ? 2 : 3 + static_cast<int>(random() % 30);  // some cannot contain
            for (int k = 0; k < corners; ++k) {
                // Angles advance evenly while the radius varies between 0.3 and 1.0 of the
                // region's, so the outlines can be concave and a box hit need not be a polygon
                // hit.
                const double t = 2 * 3.14159265 * k / corners, r = region.radius * uniform(0.3, 1.0);
                area->AddPoint(lon + r * std::cos(t), std::min(89.9, lat + r * std::sin(t)));
            }
            area->AreaIsEnable = a % 11 != 0;
            areas.push_back(area);
        }
        raised.clear();
        Make(areas);
        int inside = 0;
        for (int fix = 0; fix < 400; ++fix) {
            double lon = uniform(region.west - region.radius, region.east + region.radius);
            // Areas may keep longitudes above 180, but fixes are folded: 181.2 becomes -178.8.
            // This makes the date line region exercise the turn correction.
            if (lon > 180) lon -= 360;
            const LonLat p{lon, uniform(region.south - region.radius, std::min(89.9, region.north + region.radius))};
            // The reference reads the built fences, not areas, so both sides number them alike
            // although every eleventh area is disabled.
            const PlainRule expected = BruteForce(fencing->Geofences, p);
            ASSERT_EQ(fencing->FirstContaining(p), expected.entered) << region.name << " fix " << fix;
            inside += expected.entered.has_value();
            if (!expected.entered) {
                ASSERT_EQ(fencing->ClosestSquaredKm(p), expected.closest) << region.name << " fix " << fix;
            }
        }
        // Of 400 fixes, at least 11 must be inside and at least 11 outside, or one of the two
        // comparisons would hardly have been tried.
        EXPECT_GT(inside, 10) << region.name << ": the fixes fall inside areas too";
        EXPECT_LT(inside, 390) << region.name << ": and outside them";
    }
}

TEST(FenceSettings, ThePlayersSettingTurnsTheSteadyRuleOnForEveryFence) {
    for (bool setting : {false, true}) {
        Engine::Harness fresh;
        Rovanter::Map::MapSettings settings;
        settings.steadyGeofence = setting;
        settings.dwellFixes = 5;
        fresh.world().SetService<Rovanter::Map::MapSettings>(&settings);
        auto& fence = fresh.world().CreateObject("fences").AddComponent<Geofencing>();
        // The settings are registered before the component exists, and one frame lets it pick them
        // up.
        fresh.Frames(1);
        EXPECT_EQ(fence.steady, setting);
        // The 5 is taken over only together with the steady rule; otherwise the fence keeps its
        // own 3.
        EXPECT_EQ(fence.dwellFixes, setting ? 5 : 3);
    }
}

struct FileFixture : testing::Test {
    // Named after the running test, so two tests of this fixture don't share files.
    fs::path folder = fs::temp_directory_path() / ("map-saves-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left before creating the folder.
    void SetUp() override { fs::remove_all(folder), fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(FileFixture, AnAreaKeepsItsFlagInItsFileAndResetLeavesMemoryAlone) {
    auto area = Square(6.144, 46.199, 0.002, true);
    area->folder = folder;
    area->saveFileName = "park";
    area->Save();
    EXPECT_TRUE(area->CheckIfSaveFileExist());
    // The copy takes the points but not the flag, so the flag turning true after OnEnable can only
    // have come from the file.
    auto other = GeographicArea::CreateInstance(*area);
    EXPECT_FALSE(other->AreaIsEnable);
    EXPECT_EQ(other->Points.size(), 4u);
    other->folder = folder;
    other->saveFileName = "park";
    other->OnEnable();
    EXPECT_TRUE(other->AreaIsEnable);
    other->ResetGeographicArea();
    EXPECT_FALSE(other->CheckIfSaveFileExist());
    EXPECT_TRUE(other->AreaIsEnable);
    EXPECT_EQ(DeserializeBooleanRoot(SerializeBooleanRoot(false)), false);
    const std::vector<std::uint8_t> junk{1, 2, 3};
    EXPECT_FALSE(DeserializeBooleanRoot(junk));
}

TEST_F(FileFixture, ARouteSavesItsStatesAndIgnoresExtraSavedEntries) {
    RouteWaypoints route;
    route.folder = folder;
    for (int i = 0; i < 3; ++i) route.AddPoint(6.144 + i * 0.001, 46.2);
    (*route.RoutePoints)[1].WaypointIsEnable = true;
    (*route.RoutePoints)[1].PositionState = GeopositionState::NEXTLOCATIONTOVISIT;
    (*route.RoutePoints)[2].PositionState = GeopositionState::VISITED;
    route.Save();
    RouteWaypoints shorter;
    // Neither route sets a file name, so the shared folder is enough for the second to find what
    // the first saved.
    shorter.folder = folder;
    shorter.AddPoint(1, 1);
    shorter.AddPoint(2, 2);
    shorter.OnEnable();
    EXPECT_EQ((*shorter.RoutePoints)[1].PositionState, GeopositionState::NEXTLOCATIONTOVISIT);
    EXPECT_TRUE((*shorter.RoutePoints)[1].WaypointIsEnable);
    EXPECT_EQ((*shorter.RoutePoints)[1].WaypointName, "Waypoint");
    EXPECT_EQ(shorter.RoutePoints->size(), 2u) << "the third saved entry has no point and is ignored";
    auto shared = RouteWaypoints::CreateInstance(route);
    EXPECT_EQ(shared->RoutePoints, route.RoutePoints);
    route.ResetRouteWaypoints();
    EXPECT_FALSE(route.CheckIfSaveFileExist());
}

}  // namespace
