#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "map/location_service.h"

namespace {
using namespace Rovanter::Map;

TEST(TrackFiles, NmeaFixesAreReadAndBadSentencesSkipped) {
    const std::string nmea =
        "$GPRMC,100000.00,A,4612.0000,N,00608.7000,E,1.0,90.0,241226,,,A*6E\n"
        "$GPGGA,100000.00,4612.0000,N,00608.7000,E,1,08,1.2,380.0,M,48.0,M,,*69\n"
        "$GPRMC,100001.00,V,4612.0000,N,00608.7000,E,,,241226,,,N*4F\n"    // void fix
        "$GPRMC,100002.00,A,4612.0100,N,00608.7100,E,1.0,45.0,241226,,,A*00\n"  // bad checksum
        "$GPRMC,100003.00,A,4612.0200,S,00608.7200,W,1.0,45.0,241226,,,A\n"      // no checksum: taken
        "garbage line\n";
    const auto steps = ParseNmea(nmea);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0].fix.position.latitude, 46.2, 1e-9);
    EXPECT_NEAR(steps[0].fix.position.longitude, 6.145, 1e-9);
    EXPECT_NEAR(steps[0].fix.accuracyMetres, 6.0, 1e-9) << "from the GGA of the same instant";
    EXPECT_DOUBLE_EQ(*steps[0].fix.headingDegrees, 90.0);
    EXPECT_LT(steps[1].fix.position.latitude, 0);
    EXPECT_LT(steps[1].fix.position.longitude, 0);
    EXPECT_DOUBLE_EQ(steps[1].at, 3.0);
}

TEST(TrackFiles, GpxPointsKeepTheirTimesAndHeadingsAndReplayFaster) {
    const std::string gpx = R"(<?xml version="1.0"?><gpx><trk><trkseg>
        <trkpt lat="46.2000" lon="6.1450"><time>2026-12-24T10:00:00Z</time></trkpt>
        <trkpt lat='46.2010' lon='6.1450'><time>2026-12-24T10:00:10Z</time></trkpt>
        <trkpt lat="x" lon="6.1"/>
        <trkpt lat="46.2010" lon="6.1460"><time>2026-12-24T10:00:30Z</time></trkpt>
      </trkseg></trk></gpx>)";
    std::string error;
    auto source = TrackReplaySource::FromText(gpx, 10, &error);
    ASSERT_TRUE(source) << error;
    ASSERT_EQ(source->Steps().size(), 3u);
    EXPECT_DOUBLE_EQ(source->Steps()[1].at, 1.0);
    EXPECT_DOUBLE_EQ(source->Steps()[2].at, 3.0);
    EXPECT_NEAR(*source->Steps()[1].fix.headingDegrees, 0, 1e-6);
    EXPECT_NEAR(*source->Steps()[2].fix.headingDegrees, 90, 0.1);
    EXPECT_FALSE(TrackReplaySource::FromText("<gpx></gpx>", 1, &error));

    Engine::Harness h;
    LocationService& service = LocationService::Of(h.world());
    int first = 0, moved = 0;
    service.OnFirstPosition.AddListener([&] { ++first; });
    service.OnPositionChanged.AddListener([&](LonLat) { ++moved; });
    service.SetSource(std::move(source));
    h.Seconds(3.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(moved, 3);
    EXPECT_NEAR(service.Compass(), 0.25f, 1e-3);
}

TEST(LocationServiceEvents, ALostFixIsRestoredAndAbsurdFixesAreIgnored) {
    Engine::Harness h;
    LocationService& service = LocationService::Of(h.world());
    int restored = 0, moved = 0;
    service.OnPositionRestored.AddListener([&] { ++restored; });
    service.OnPositionChanged.AddListener([&](LonLat) { ++moved; });
    service.Report({{6.145, 46.2}, 5, std::nullopt});
    service.Report({{6.145, 95}, 5, std::nullopt});
    service.Report({{std::nan(""), 46.2}, 5, std::nullopt});
    EXPECT_EQ(moved, 1);
    service.ReportLost();
    service.Report({{6.146, 46.2}, 5, -90.0});
    EXPECT_EQ(restored, 1);
    EXPECT_NEAR(service.Compass(), 0.75f, 1e-6);
}

}  // namespace
