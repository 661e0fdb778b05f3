// The player's position and heading, from one source at a time: gpsd (the device on Linux), a
// replayed NMEA or GPX track, or positions handed in by code (the rehearsal, tests, the touch
// of GpsCheat). The service is a world system polled once per frame before the components
// update, so every listener sees a fix in the frame it arrived.
//
// Events: the first position, every position change, a position back after the source lost
// it, the compass (as a fraction of a full turn, clockwise from north).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/world.h"
#include "map/geo_math.h"

namespace Rovanter::Map {

struct LocationFix {
    LonLat position;
    double accuracyMetres = 5;
    std::optional<double> headingDegrees;  // of travel, when the source knows it
};

class LocationService;

class LocationSource {
  public:
    virtual ~LocationSource() = default;
    virtual std::string Name() const = 0;
    // Reports what arrived since the last call (never blocks).
    virtual void Poll(LocationService& service, double now) = 0;
};

class LocationService final : public Engine::WorldSystem {
  public:
    // The world's service, made on first use.
    static LocationService& Of(Engine::World& world);
    static LocationService* Find(const Engine::World& world) { return world.GetSystem<LocationService>(); }

    Engine::EventList<> OnFirstPosition;
    Engine::EventList<LonLat> OnPositionChanged;
    Engine::EventList<> OnPositionRestored;
    Engine::EventList<float> OnCompassChanged;

    bool HasPosition() const { return hasPosition_; }
    LonLat Position() const { return position_; }
    double AccuracyMetres() const { return accuracy_; }
    // Fraction of a turn.
    float Compass() const { return compass_; }
    const LocationSource* Source() const { return source_.get(); }

    void SetSource(std::unique_ptr<LocationSource> source);
    // What sources (and code standing in for one) call.
    void Report(const LocationFix& fix);
    void ReportHeading(double degrees);
    // The source has no fix any more; the next one raises OnPositionRestored.
    void ReportLost();

    Engine::SystemPhase Phase() const override { return Engine::SystemPhase::Platform; }
    void OnInput(Engine::World& world) override;

  private:
    std::unique_ptr<LocationSource> source_;
    bool hasPosition_ = false, lost_ = false;
    LonLat position_;
    double accuracy_ = 0;
    float compass_ = 0;
};

// Positions reported in order as game time passes: (seconds from the start, fix). Tests and
// the rehearsal hand them in; Push adds one for now.
class ScriptedLocationSource final : public LocationSource {
  public:
    struct Step {
        double at = 0;
        LocationFix fix;
    };
    std::vector<Step> steps;
    std::string Name() const override { return "scripted"; }
    void Poll(LocationService& service, double now) override;

  private:
    std::size_t next_ = 0;
    std::optional<double> start_;
};

// A recorded track: NMEA ($GPRMC, $GPGGA; other sentences and bad checksums are skipped) or GPX
// (trkpt, rtept or wpt with lat, lon and an optional time). Played from its times, or one point
// a second when it has none, `speed` times faster.
class TrackReplaySource final : public LocationSource {
  public:
    // None, with the reason, when the file holds no usable point.
    static std::unique_ptr<TrackReplaySource> FromFile(const std::filesystem::path& file, double speed, std::string* error);
    static std::unique_ptr<TrackReplaySource> FromText(std::string_view text, double speed, std::string* error);
    std::string Name() const override { return "track"; }
    void Poll(LocationService& service, double now) override;
    const std::vector<ScriptedLocationSource::Step>& Steps() const { return script_.steps; }

  private:
    ScriptedLocationSource script_;
};

// Parsers shared with the tests.
std::vector<ScriptedLocationSource::Step> ParseNmea(std::string_view text);
std::vector<ScriptedLocationSource::Step> ParseGpx(std::string_view text);

// gpsd through libgps, on host:port (a device's daemon, or gpsfake in tests). Reconnects every
// few seconds while the daemon is away.
class GpsdLocationSource final : public LocationSource {
  public:
    GpsdLocationSource(std::string host, std::string port);
    ~GpsdLocationSource() override;
    std::string Name() const override { return "gpsd " + host_ + ":" + port_; }
    void Poll(LocationService& service, double now) override;
    bool Connected() const { return open_; }

  private:
    void Close();
    std::string host_, port_;
    struct State;
    std::unique_ptr<State> state_;
    bool open_ = false;
    double retryAt_ = 0;
};

}  // namespace Rovanter::Map
