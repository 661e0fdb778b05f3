/*
 * Takes position fixes from the one source in use, keeps the latest and tells listeners what
 * changed. Each frame OnInput polls the source, which calls back into Report or ReportLost; a fix
 * is stored before the events about it are raised. Recorded tracks are parsed into steps, given
 * their times by Retime and played through the scripted source. The gpsd source opens libgps at
 * run time, connects from within Poll and goes back to retrying when a read fails.
 */
#include "map/location_service.h"

#include <gps.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/lazy_library.h"
#include "engine/core/log.h"

namespace Rovanter::Map {

LocationService& LocationService::Of(Engine::World& world) {
    if (auto* service = world.GetSystem<LocationService>()) return *service;
    return world.AddSystem<LocationService>();
}

// The old source is destroyed, but position, heading and the lost state stay: once a position is
// known, a new source does not raise OnFirstPosition again. Null leaves nothing to poll.
void LocationService::SetSource(std::unique_ptr<LocationSource> source) {
    if (source) Engine::Log::Info("[LocationService] position from " + source->Name());
    source_ = std::move(source);
}

void LocationService::OnInput(Engine::World& world) {
    if (source_) source_->Poll(*this, world.time.time);
}

void LocationService::Report(const LocationFix& fix) {
    // A fix that is not finite or lies off the globe is dropped whole, before any state changes or
    // event fires.
    if (!std::isfinite(fix.position.longitude) || !std::isfinite(fix.position.latitude) || std::abs(fix.position.latitude) > 90 ||
        std::abs(fix.position.longitude) > 180)
        return;
    // Must be read before hasPosition_ is set below, or OnFirstPosition would not fire.
    const bool first = !hasPosition_;
    position_ = fix.position;
    // An accuracy that is not finite becomes 1e6 metres, so that it reads as very poor, not as
    // exact; a negative one becomes 0.
    accuracy_ = std::isfinite(fix.accuracyMetres) ? std::max(0.0, fix.accuracyMetres) : 1e6;
    hasPosition_ = true;
    // The heading goes first, so a listener to OnFirstPosition already finds it in Compass().
    if (fix.headingDegrees) ReportHeading(*fix.headingDegrees);
    if (first) OnFirstPosition.Invoke();
    // Cleared before the event, so one loss raises one restoration however many fixes follow.
    if (lost_) {
        lost_ = false;
        OnPositionRestored.Invoke();
    }
    OnPositionChanged.Invoke(position_);
}

void LocationService::ReportHeading(double degrees) {
    if (!std::isfinite(degrees)) return;
    // The inner fmod keeps the sign, so a turn is added and folded again: -90 gives 270 and then
    // 0.75, 450 gives 90 and then 0.25.
    compass_ = static_cast<float>(std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0) / 360.0);
    OnCompassChanged.Invoke(compass_);
}

void LocationService::ReportLost() {
    // Before the first position there is nothing to lose; OnFirstPosition will announce that one.
    if (hasPosition_) lost_ = true;
}

void ScriptedLocationSource::Poll(LocationService& service, double now) {
    // Step times count from the first poll, not from the start of the world. Every step that is
    // due is reported in this call, in order, so after a long frame none is skipped. The steps
    // must be sorted by time, as one that is not yet due holds back those behind it.
    if (!start_) start_ = now;
    while (next_ < steps.size() && steps[next_].at <= now - *start_) service.Report(steps[next_++].fix);
}

// --- track files
namespace {

// Empty pieces are kept, so "a,,b" gives three and NMEA field numbers hold when a field is blank.
// Even an empty line gives one piece. The pieces are views and live only as long as the text
// behind the line.
std::vector<std::string_view> Split(std::string_view line, char by) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(by, at);
        out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return out;
        at = end + 1;
    }
}

std::optional<double> Number(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x", " 12" and an empty field give none. from_chars
    // also reads "inf" and "nan", hence the finite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// ddmm.mmmm with its hemisphere letter.
std::optional<double> NmeaDegrees(std::string_view value, std::string_view hemisphere, int degreeDigits) {
    // Degrees and at least two digits of minutes must be there, which also keeps both substr calls
    // in range.
    if (value.size() < static_cast<std::size_t>(degreeDigits) + 2) return std::nullopt;
    auto degrees = Number(value.substr(0, degreeDigits)), minutes = Number(value.substr(degreeDigits));
    if (!degrees || !minutes || *minutes >= 60) return std::nullopt;
    // "4851.5000" with two degree digits is 48 + 51.5 / 60 = 48.8583; S or W turns the sign.
    double out = *degrees + *minutes / 60.0;
    if (hemisphere == "S" || hemisphere == "W") out = -out;
    else if (hemisphere != "N" && hemisphere != "E") return std::nullopt;
    return out;
}

std::optional<double> NmeaSeconds(std::string_view hhmmss) {
    if (hhmmss.size() < 6) return std::nullopt;
    auto h = Number(hhmmss.substr(0, 2)), m = Number(hhmmss.substr(2, 2)), s = Number(hhmmss.substr(4));
    if (!h || !m || !s) return std::nullopt;
    // "100005.50" gives 10 * 3600 + 0 * 60 + 5.5 = 36005.5. The seconds take the rest of the
    // field, fraction included.
    return *h * 3600 + *m * 60 + *s;
}

bool ChecksumOk(std::string_view sentence) {
    const std::size_t star = sentence.find('*');
    if (star == std::string_view::npos) return true;  // a sentence without one is taken as it is
    unsigned sum = 0;
    // The sum is the XOR of the characters between '$' and '*', both left out, so it starts at
    // index 1.
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
    unsigned given = 0;
    auto hex = sentence.substr(star + 1, 2);
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), given, 16);
    return ec == std::errc() && end == hex.data() + hex.size() && given == sum;
}

// Steps at the track's own times from its first point, or one a second.
void Retime(std::vector<ScriptedLocationSource::Step>& steps, const std::vector<std::optional<double>>& times) {
    // Both lists run in parallel, times[i] belonging to steps[i]. Only differences from the first
    // known time matter, so the clock's zone has no effect. A step without a time takes its index
    // as seconds.
    std::optional<double> first;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (times[i] && !first) first = times[i];
        double at = times[i] && first ? *times[i] - *first : static_cast<double>(i);
        // A track from 86395 to 5 seconds of the day gives 5 - 86395 = -86390, and with a day
        // added 10.
        if (at < 0) at += 86400;  // past midnight
        // Times may not run backwards, since ScriptedLocationSource::Poll stops at the first step
        // not yet due: 36000, 36005, 36003 become 0, 5, 5.
        steps[i].at = i > 0 ? std::max(at, steps[i - 1].at) : 0;
    }
}

std::string_view Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The name must start the tag or follow a blank, so "lat" is not found inside a longer
        // name such as "flat"; the search then goes on behind it.
        if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n') continue;
        std::size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (eq >= tag.size() || tag[eq] != '=') continue;
        std::size_t q = eq + 1;
        while (q < tag.size() && tag[q] == ' ') ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so it may hold the other kind.
        // Without a closing quote the result is empty, which Number rejects.
        const std::size_t close = tag.find(tag[q], q + 1);
        if (close == std::string_view::npos) return {};
        return tag.substr(q + 1, close - q - 1);
    }
    return {};
}

// "2026-12-24T10:00:05Z" to seconds of the day (a track is a walk, not a trip across days).
std::optional<double> IsoSeconds(std::string_view text) {
    const std::size_t t = text.find('T');
    // Eight characters of hh:mm:ss must follow the T; the fixed offsets below rely on that.
    if (t == std::string_view::npos || text.size() < t + 9) return std::nullopt;
    auto h = Number(text.substr(t + 1, 2)), m = Number(text.substr(t + 4, 2));
    // Seconds run on through digits and a point, so fractions count; the zone mark after them is
    // not read.
    std::size_t end = t + 7;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    auto s = Number(text.substr(t + 7, end - t - 7));
    if (!h || !m || !s) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

}  // namespace

std::vector<ScriptedLocationSource::Step> ParseNmea(std::string_view text) {
    std::vector<ScriptedLocationSource::Step> steps;
    // Filled in step with `steps`, one entry for each, as Retime needs.
    std::vector<std::optional<double>> times;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        std::string_view line(raw);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line.size() < 7 || line[0] != '$' || !ChecksumOk(line)) continue;
        // The checksum is cut off first, or it would stick to the last field.
        const std::string_view body = line.substr(0, line.find('*'));
        const auto f = Split(body, ',');
        // Skips '$' and the two letters of the talker, so "$GPRMC" and "$GNRMC" both give "RMC".
        const std::string_view kind = f[0].size() >= 6 ? f[0].substr(3, 3) : std::string_view{};
        LocationFix fix;
        std::optional<double> time;
        if (kind == "RMC" && f.size() >= 9) {
            if (f[2] != "A") continue;  // void: no fix
            auto lat = NmeaDegrees(f[3], f[4], 2), lon = NmeaDegrees(f[5], f[6], 3);
            if (!lat || !lon) continue;
            fix.position = {*lon, *lat};
            // An empty course, usual when standing still, leaves the heading unset rather than
            // turning it north.
            if (auto track = Number(f[8])) fix.headingDegrees = *track;
            time = NmeaSeconds(f[1]);
        } else if (kind == "GGA" && f.size() >= 9) {
            // Quality 0 or blank means the receiver has no fix.
            if (f[6] == "0" || f[6].empty()) continue;
            auto lat = NmeaDegrees(f[2], f[3], 2), lon = NmeaDegrees(f[4], f[5], 3);
            if (!lat || !lon) continue;
            fix.position = {*lon, *lat};
            if (auto hdop = Number(f[8])) fix.accuracyMetres = *hdop * 5.0;  // a usual receiver's error per unit of HDOP
            time = NmeaSeconds(f[1]);
        } else {
            continue;
        }
        // RMC and GGA of one instant are one fix.
        if (!times.empty() && time && times.back() == time) {
            // Only sentences with a time are merged, since two missing times would compare equal.
            // The position of the first sentence stays.
            LocationFix& last = steps.back().fix;
            // RMC carries no accuracy, so its default must not replace the one from GGA.
            if (kind == "GGA") last.accuracyMetres = fix.accuracyMetres;
            if (fix.headingDegrees) last.headingDegrees = fix.headingDegrees;
            continue;
        }
        steps.push_back({0, fix});
        times.push_back(time);
    }
    Retime(steps, times);
    return steps;
}

std::vector<ScriptedLocationSource::Step> ParseGpx(std::string_view text) {
    std::vector<ScriptedLocationSource::Step> steps;
    std::vector<std::optional<double>> times;
    // A scan for tags, not an XML parser: it looks at each '<' and picks out the point elements by
    // how they start.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string_view::npos) break;
        const std::string_view tag = text.substr(at + 1, end - at - 1);
        if (!tag.starts_with("trkpt") && !tag.starts_with("rtept") && !tag.starts_with("wpt")) continue;
        auto lat = Number(Attribute(tag, "lat")), lon = Number(Attribute(tag, "lon"));
        if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) continue;
        std::optional<double> time;
        const std::size_t close = text.find("</", end);
        const std::size_t timeAt = text.find("<time>", end);
        // trkpt, rtept and wpt all close with "pt>", so a time beyond the next "pt>" belongs to a
        // later point and is not taken.
        if (timeAt != std::string_view::npos && (close == std::string_view::npos || timeAt < text.find("pt>", end)))
            time = IsoSeconds(text.substr(timeAt + 6, 40));
        // The receiver's horizontal dilution, when recorded, gives the accuracy as NMEA's does.
        double accuracy = 5;
        const std::size_t pointEnd = text.find("pt>", end);
        if (const std::size_t hdopAt = text.find("<hdop>", end); hdopAt != std::string_view::npos && hdopAt < pointEnd) {
            const std::size_t hdopEnd = text.find('<', hdopAt + 6);
            // 6 is the length of "<hdop>". A value of 0.9 gives 4.5 metres; an unreadable or
            // negative one keeps the default of 5.
            if (auto hdop = Number(text.substr(hdopAt + 6, hdopEnd - hdopAt - 6)); hdop && *hdop >= 0) accuracy = *hdop * 5.0;
        }
        steps.push_back({0, LocationFix{{*lon, *lat}, accuracy, std::nullopt}});
        times.push_back(time);
    }
    Retime(steps, times);
    // A track knows its heading from one point to the next.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        // The heading goes to the point arrived at, so the first point has none.
        const LonLat a = steps[i].fix.position, b = steps[i + 1].fix.position;
        // The initial great-circle bearing, as east and north parts. From 0,0 to longitude 1 on
        // the equator x is 0 and y positive: 90 degrees. Due west gives -90, which ReportHeading
        // folds to 270.
        const double y = std::sin((b.longitude - a.longitude) * M_PI / 180) * std::cos(b.latitude * M_PI / 180);
        const double x = std::cos(a.latitude * M_PI / 180) * std::sin(b.latitude * M_PI / 180) -
                         std::sin(a.latitude * M_PI / 180) * std::cos(b.latitude * M_PI / 180) * std::cos((b.longitude - a.longitude) * M_PI / 180);
        // Two points at the same place have no direction; the heading stays unset and the compass
        // keeps its last value.
        if (x != 0 || y != 0) steps[i + 1].fix.headingDegrees = std::atan2(y, x) * 180 / M_PI;
    }
    return steps;
}

std::unique_ptr<TrackReplaySource> TrackReplaySource::FromText(std::string_view text, double speed, std::string* error) {
    auto source = std::make_unique<TrackReplaySource>();
    // The format is told from the content, so the file's extension does not matter.
    const bool gpx = text.find("<gpx") != std::string_view::npos || text.find("<trkpt") != std::string_view::npos;
    source->script_.steps = gpx ? ParseGpx(text) : ParseNmea(text);
    if (source->script_.steps.empty()) {
        if (error) *error = gpx ? "the GPX file holds no point" : "the file holds no NMEA fix";
        return nullptr;
    }
    // Written as a negation so that NaN also falls back to normal speed, as zero and negative
    // speeds do.
    if (!(speed > 0) || !std::isfinite(speed)) speed = 1;
    // A step at 10 seconds played at speed 4 is due at 2.5.
    for (auto& step : source->script_.steps) step.at /= speed;
    return source;
}

std::unique_ptr<TrackReplaySource> TrackReplaySource::FromFile(const std::filesystem::path& file, double speed, std::string* error) {
    std::error_code ec;
    // The size is checked before the whole file goes into memory; the error code form does not
    // throw when the file is missing.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > 64ull * 1024 * 1024) {
        if (error) *error = ec ? "cannot read " + file.string() : file.string() + " is larger than 64 MB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text, speed, error);
}

void TrackReplaySource::Poll(LocationService& service, double now) { script_.Poll(service, now); }

// --- gpsd

namespace {
// libgps, opened when a gpsd source first polls rather than linked: every other run (the menu,
// a replayed walk, the keyboard) would otherwise load it and the D-Bus, systemd and crypto
// libraries it pulls in, about a megabyte of resident pages for nothing.
#define ROVANTER_GPS_FUNCTIONS(X) X(gps_open) X(gps_close) X(gps_stream) X(gps_read) X(gps_waiting)
// One pointer for each function in the list. The same list goes to the binder, so a function that
// is needed must be added there.
struct GpsLibrary {
    ROVANTER_GPS_FUNCTIONS(ROVANTER_LIBRARY_POINTER)
};

const GpsLibrary* LoadGps(std::string* error) {
    // The name the runtime package installs, found where the build linked against it.
    static Engine::LazyLibrary<GpsLibrary> library(ROVANTER_LIBGPS_SONAME, ROVANTER_LIBRARY_BINDER(GpsLibrary, ROVANTER_GPS_FUNCTIONS));
    return library.Load(error);
}
}  // namespace

// Keeps the types of gps.h out of the header. `gps` stays null until a poll has loaded the
// library.
struct GpsdLocationSource::State {
    gps_data_t data{};
    const GpsLibrary* gps = nullptr;
};

GpsdLocationSource::GpsdLocationSource(std::string host, std::string port)
    : host_(std::move(host)), port_(std::move(port)), state_(std::make_unique<State>()) {}

// Defined in this file because the unique_ptr needs the complete State to destroy it.
GpsdLocationSource::~GpsdLocationSource() { Close(); }

void GpsdLocationSource::Close() {
    // Lets Poll and the destructor both call it: without an open connection `gps` may still be
    // null.
    if (!open_) return;
    state_->gps->gps_stream(&state_->data, WATCH_DISABLE, nullptr);
    state_->gps->gps_close(&state_->data);
    open_ = false;
}

void GpsdLocationSource::Poll(LocationService& service, double now) {
    if (!open_) {
        if (now < retryAt_) return;
        // Set before the attempt, so each way of failing below waits three seconds.
        retryAt_ = now + 3;
        if (state_->gps == nullptr) {
            std::string why;
            state_->gps = LoadGps(&why);
            if (state_->gps == nullptr) {
                Engine::Log::Error("[LocationService] gpsd cannot be reached without libgps: " + why);
                retryAt_ = INFINITY;  // the library will not appear while we run
                return;
            }
        }
        if (state_->gps->gps_open(host_.c_str(), port_.c_str(), &state_->data) != 0) return;
        open_ = true;
        state_->gps->gps_stream(&state_->data, WATCH_ENABLE | WATCH_JSON, nullptr);
        Engine::Log::Info("[LocationService] connected to gpsd at " + host_ + ":" + port_);
    }
    // Everything waiting now, without blocking the frame.
    for (int reads = 0; reads < 32 && state_->gps->gps_waiting(&state_->data, 0); ++reads) {
        // At most 32 reads a frame; what is left waits for the next. On a failed read the
        // connection is closed and the loop left at once, because the closed data must not be read
        // again.
        if (state_->gps->gps_read(&state_->data, nullptr, 0) < 0) {
            Engine::Log::Warning("[LocationService] gpsd went away; trying again");
            Close();
            service.ReportLost();
            return;
        }
        const gps_data_t& d = state_->data;
        // `set` tells what the last read brought; reports with neither mode nor position are
        // passed over.
        if (!(d.set & MODE_SET) && !(d.set & LATLON_SET)) continue;
        // Tested before the position, as coordinates without at least a 2D fix do not count.
        if (d.fix.mode < MODE_2D) {
            service.ReportLost();
            continue;
        }
        if (!(d.set & LATLON_SET) || !std::isfinite(d.fix.latitude) || !std::isfinite(d.fix.longitude)) continue;
        LocationFix fix;
        fix.position = {d.fix.longitude, d.fix.latitude};
        // The horizontal error if known, else the larger of the two axis errors, else 10 metres.
        // With epy NaN, std::max gives epx, its first argument.
        fix.accuracyMetres = std::isfinite(d.fix.eph) ? d.fix.eph : (std::isfinite(d.fix.epx) ? std::max(d.fix.epx, d.fix.epy) : 10);
        if ((d.set & TRACK_SET) && std::isfinite(d.fix.track)) fix.headingDegrees = d.fix.track;
        service.Report(fix);
    }
}

}  // namespace Rovanter::Map
