/*
 * Follows positions from their sources to the location service and on to the player. Recorded NMEA
 * and GPX text is parsed into timed steps, a replay source plays them in a harness, and the
 * service turns reports into events and a compass value. The options cases check which source and
 * settings a player's choices install, and the last case walks with the arrow keys. Positions are
 * in degrees, accuracies in metres, and the compass is a fraction of a full turn clockwise from
 * north.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "map/gps_cheat.h"
#include "map/location_service.h"
#include "map/map_settings.h"

namespace {
using namespace Rovanter::Map;

TEST(TrackFiles, NmeaFixesAreReadAndBadSentencesSkipped) {
    // Six lines, two steps: the RMC sentences give the steps, and the GGA only adds accuracy to
    // the step of its instant. A wrong checksum rejects a sentence, while an absent one doesn't.
    const std::string nmea =
        "$GPRMC,100000.00,A,4612.0000,N,00608.7000,E,1.0,90.0,241226,,,A*6E\n"
        "$GPGGA,100000.00,4612.0000,N,00608.7000,E,1,08,1.2,380.0,M,48.0,M,,*69\n"
        "$GPRMC,100001.00,V,4612.0000,N,00608.7000,E,,,241226,,,N*4F\n"    // void fix
        "$GPRMC,100002.00,A,4612.0100,N,00608.7100,E,1.0,45.0,241226,,,A*00\n"  // bad checksum
        "$GPRMC,100003.00,A,4612.0200,S,00608.7200,W,1.0,45.0,241226,,,A\n"      // no checksum: taken
        "garbage line\n";
    const auto steps = ParseNmea(nmea);
    ASSERT_EQ(steps.size(), 2u);
    // NMEA packs degrees and minutes together: 4612.0000 is 46 degrees and 12 minutes, 46 + 12 /
    // 60 = 46.2. Likewise 00608.7000 is 6 + 8.7 / 60 = 6.145.
    EXPECT_NEAR(steps[0].fix.position.latitude, 46.2, 1e-9);
    EXPECT_NEAR(steps[0].fix.position.longitude, 6.145, 1e-9);
    // The GGA's dilution of 1.2 counts as 5 m per unit, which gives 6 m.
    EXPECT_NEAR(steps[0].fix.accuracyMetres, 6.0, 1e-9) << "from the GGA of the same instant";
    EXPECT_DOUBLE_EQ(*steps[0].fix.headingDegrees, 90.0);
    // The hemisphere letters S and W become negative signs.
    EXPECT_LT(steps[1].fix.position.latitude, 0);
    EXPECT_LT(steps[1].fix.position.longitude, 0);
    // Times count from the first step kept: 10:00:03 less 10:00:00, with the rejected sentences
    // leaving a gap.
    EXPECT_DOUBLE_EQ(steps[1].at, 3.0);
}

TEST(TrackFiles, GpxPointsKeepTheirTimesAndHeadingsAndReplayFaster) {
    const std::string gpx = R"(<?xml version="1.0"?><gpx><trk><trkseg>
        <trkpt lat="46.2000" lon="6.1450"><time>2026-12-24T10:00:00Z</time></trkpt>
        <trkpt lat='46.2010' lon='6.1450'><time>2026-12-24T10:00:10Z</time><hdop>3.2</hdop></trkpt>
        <trkpt lat="x" lon="6.1"/>
        <trkpt lat="46.2010" lon="6.1460"><time>2026-12-24T10:00:30Z</time></trkpt>
      </trkseg></trk></gpx>)";
    std::string error;
    auto source = TrackReplaySource::FromText(gpx, 10, &error);
    ASSERT_TRUE(source) << error;
    // The point whose latitude is not a number is dropped; the others, with single or double
    // quotes round their attributes, are read.
    ASSERT_EQ(source->Steps().size(), 3u);
    // At ten times the speed, 10 s and 30 s of track become 1 s and 3 s.
    EXPECT_DOUBLE_EQ(source->Steps()[1].at, 1.0);
    EXPECT_DOUBLE_EQ(source->Steps()[2].at, 3.0);
    // These points record no heading, so it comes from the move since the point before: first due
    // north, then due east.
    EXPECT_NEAR(*source->Steps()[1].fix.headingDegrees, 0, 1e-6);
    EXPECT_NEAR(*source->Steps()[2].fix.headingDegrees, 90, 0.1);
    // A dilution of 3.2 at 5 m per unit is 16 m; a point without one gets 5 m.
    EXPECT_DOUBLE_EQ(source->Steps()[1].fix.accuracyMetres, 16) << "from the point's recorded dilution";
    EXPECT_DOUBLE_EQ(source->Steps()[2].fix.accuracyMetres, 5) << "not the one of the point before";
    EXPECT_FALSE(TrackReplaySource::FromText("<gpx></gpx>", 1, &error));

    Engine::Harness h;
    LocationService& service = LocationService::Of(h.world());
    int first = 0, moved = 0;
    service.OnFirstPosition.AddListener([&] { ++first; });
    service.OnPositionChanged.AddListener([&](LonLat) { ++moved; });
    service.SetSource(std::move(source));
    // The steps fall at 0, 1 and 3 s, so 3.5 s plays all three. Listeners are attached before the
    // source, or the first step could be missed.
    h.Seconds(3.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(moved, 3);
    // The last heading, 90 degrees, is a quarter turn. The wider tolerance allows for the heading
    // being computed from coordinates.
    EXPECT_NEAR(service.Compass(), 0.25f, 1e-3);
}

TEST(LocationServiceEvents, ALostFixIsRestoredAndAbsurdFixesAreIgnored) {
    Engine::Harness h;
    LocationService& service = LocationService::Of(h.world());
    int restored = 0, moved = 0;
    service.OnPositionRestored.AddListener([&] { ++restored; });
    service.OnPositionChanged.AddListener([&](LonLat) { ++moved; });
    service.Report({{6.145, 46.2}, 5, std::nullopt});
    // Latitude 95 is beyond the pole and the next longitude is not a number; neither report may
    // raise an event.
    service.Report({{6.145, 95}, 5, std::nullopt});
    service.Report({{std::nan(""), 46.2}, 5, std::nullopt});
    EXPECT_EQ(moved, 1);
    service.ReportLost();
    service.Report({{6.146, 46.2}, 5, -90.0});
    EXPECT_EQ(restored, 1);
    // A heading of -90 is wrapped to 270, and 270 / 360 = 0.75.
    EXPECT_NEAR(service.Compass(), 0.75f, 1e-6);
}

TEST(PlayerMapOptions, ATrackFileBecomesTheSourceAndAnUnreadableOneIsReported) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rovanter-location-options";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "walk.gpx") << R"(<gpx><trk><trkseg><trkpt lat="46.2" lon="6.145"/><trkpt lat="46.201" lon="6.145"/></trkseg></trk></gpx>)";
    std::ofstream(folder / "empty.gpx") << "<gpx></gpx>";
    struct Case {
        const char* name;
        PlayerMapOptions options;
        bool ok;
        std::string source;  // none: the desktop's stand-ins
    } const cases[] = {
        {"a track", {"", true, "", folder / "walk.gpx", 4, std::array<int, 6>{2, 4, 1, 3, 5, 1}}, true, "track"},
        {"a track without points", {"", false, "", folder / "empty.gpx", 1, std::nullopt}, false, ""},
        {"a missing track", {"", false, "", folder / "absent.gpx", 1, std::nullopt}, false, ""},
        {"gpsd", {"", false, "127.0.0.1:1", "", 1, std::nullopt}, true, "gpsd 127.0.0.1:1"},
        {"nothing", {"https://tiles.example/{z}/{x}/{y}.png", false, "", "", 1, std::nullopt}, true, ""},
        {"a tile address that reaches elsewhere", {"https://tiles.example/../{z}/{x}/{y}.png", false, "", "", 1, std::nullopt}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no source or setting carries over from the case before.
        Engine::Harness h;
        std::string error;
        EXPECT_EQ(InstallPlayerMap(h.world(), c.options, &error), c.ok) << error;
        // The error text is filled exactly when installing fails.
        EXPECT_EQ(c.ok, error.empty()) << error;
        const LocationSource* source = LocationService::Of(h.world()).Source();
        EXPECT_EQ(source ? source->Name() : "", c.source);
        const MapSettings settings = MapSettings::For(h.world());
        // A refused address still stays in the settings as text; what is withheld is the tile
        // source, checked next.
        EXPECT_EQ(settings.tileUrl, c.options.tileUrl.empty() ? settings.tileUrl : c.options.tileUrl);
        if (!c.options.tileUrl.empty()) {
            EXPECT_EQ(settings.TileSource().has_value(), c.ok) << "a refused address gives no tiles";
        }
        EXPECT_EQ(settings.steadyGeofence, c.options.steadyGeofence);
        if (c.options.testModeFingers) {
            EXPECT_EQ(settings.godModSequence, *c.options.testModeFingers);
        }
        // Touch control also stays on when a track could not be read, since no source was
        // installed then.
        EXPECT_EQ(settings.touchMovesPlayer, c.source.empty()) << "a device or a track moves the player, not a touch";
    }
    std::filesystem::remove_all(folder);
}

TEST(KeyboardWalking, EachArrowPressWalksAFewMetresThatWayAndShiftRuns) {
    Engine::Harness h;
    auto& map = h.world().CreateObject("map").AddComponent<TiledMap>();
    auto& walk = h.world().CreateObject("walk").AddComponent<KeyboardWalk>();
    walk.map = map;
    h.Frames(1);
    LocationService& location = LocationService::Of(h.world());
    // The frame between down and up lets the walk see the press, and the one after the release
    // lets the same key count as new next time.
    auto press = [&](std::initializer_list<Engine::Key> keys) {
        for (Engine::Key k : keys) h.world().input.KeyDown(k);
        h.Frames(1);
        for (Engine::Key k : keys) h.world().input.KeyUp(k);
        h.Frames(1);
    };
    press({Engine::Key::Up});
    ASSERT_TRUE(location.HasPosition()) << "the first step starts at the map's centre";
    // Haversine gives kilometres, so the factor 1000 makes metres; the tolerance is 1 cm.
    EXPECT_NEAR(HaversineKm(map.Position(), location.Position()) * 1000, walk.stepMetres, 0.01);
    struct Case {
        std::vector<Engine::Key> keys;
        double metres, heading;
    } const cases[] = {
        {{Engine::Key::Right}, walk.stepMetres, 90},
        {{Engine::Key::Down}, walk.stepMetres, 180},
        {{Engine::Key::Left, Engine::Key::Up}, walk.stepMetres * std::sqrt(2.0), 315},
        {{Engine::Key::Shift, Engine::Key::Left}, walk.runMetres, 270},
    };
    for (const Case& c : cases) {
        const LonLat before = location.Position();
        // Spelled out because press takes an initializer list, which a vector can't be passed as.
        for (Engine::Key k : c.keys) h.world().input.KeyDown(k);
        h.Frames(1);
        for (Engine::Key k : c.keys) h.world().input.KeyUp(k);
        h.Frames(1);
        EXPECT_NEAR(HaversineKm(before, location.Position()) * 1000, c.metres, 0.01) << c.heading;
        EXPECT_NEAR(location.Compass() * 360.0, c.heading, 0.01);
    }
    // The frame after the key goes down makes the one step; the three further frames with it still
    // held must add none.
    h.world().input.KeyDown(Engine::Key::Up);
    h.Frames(1);
    const LonLat still = location.Position();
    h.Frames(3);
    EXPECT_EQ(location.Position(), still) << "a held key is one press; the keyboard's repeats are the next ones";
    h.world().input.KeyUp(Engine::Key::Up);
}

}  // namespace
