#include "map/geofencing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/serialization/nrbf_format.h"
#include "engine/serialization/nrbf_reader.h"
#include "engine/serialization/nrbf_writer.h"
#include "map/map_settings.h"
#include "progress/save_file.h"
#include "progress/scenario_progress_context.h"

namespace Rovanter::Map {
namespace fs = std::filesystem;

std::vector<std::uint8_t> SerializeBooleanRoot(bool value) {
    using namespace Engine::Nrbf;
    Writer w;
    w.Header(1);
    w.Record(RecordType::SystemClassWithMembersAndTypes);
    w.I32(1);
    w.LengthPrefixed("System.Boolean");
    w.I32(1);
    w.LengthPrefixed("m_value");
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    w.Bool(value);
    w.Finish();
    return w.Take();
}

std::optional<bool> DeserializeBooleanRoot(std::span<const std::uint8_t> bytes) {
    auto read = Engine::Nrbf::ReadDocument(bytes);
    if (!read.document) return std::nullopt;
    const Engine::Nrbf::Document& doc = *read.document;
    const Engine::Nrbf::Object* root = doc.Get(doc.root);
    if (root == nullptr || root->values.size() != 1 || root->values[0].kind != Engine::Nrbf::Value::Kind::Primitive ||
        root->values[0].primitive != Engine::Nrbf::PrimitiveType::Boolean)
        return std::nullopt;
    return root->values[0].boolean;
}

fs::path GeographicArea::FilePath() const {
    fs::path base = folder;
    if (base.empty())
        if (IScenarioProgressContext* context = IScenarioProgressContext::Current()) base = context->PersistentDataFolder();
    return base / SafeFileName(saveFileName);
}

void GeographicArea::Load() {
    const fs::path path = FilePath();
    if (!CheckIfSaveFileExist()) return;
    Engine::Log::Info("[Load]SaveFilePath: " + PathText(path));
    SaveFileBytes file = ReadSaveFileBytes(path);
    if (file.status != SaveReadStatus::Read) return;
    if (auto value = DeserializeBooleanRoot(file.bytes)) AreaIsEnable = *value;
    else LogUnreadable(path, "not a boolean");
}

void GeographicArea::Save() {
    const fs::path path = FilePath();
    Engine::Log::Info("[Save]SaveFilePath: " + PathText(path));
    WriteSaveFileBytes(path, SerializeBooleanRoot(AreaIsEnable));
}

bool GeographicArea::CheckIfSaveFileExist() const {
    std::error_code ec;
    return fs::is_regular_file(FilePath(), ec);
}

void GeographicArea::ResetGeographicArea() {
    if (CheckIfSaveFileExist()) DeleteSaveFile(FilePath());
}

void GeographicArea::AddPoint(double longitude, double latitude) { Points.emplace_back(longitude, latitude); }

std::shared_ptr<GeographicArea> GeographicArea::CreateInstance(const GeographicArea& area) {
    auto copy = std::make_shared<GeographicArea>();
    copy->Points = area.Points;
    return copy;
}

// --- the geofence

void Geofencing::InitGeofences() {
    Geofences.clear();
    for (std::size_t i = 0; i < GeofenceWithEvent.size(); ++i) {
        const auto& area = GeofenceWithEvent[i].GeographicArea;
        if (!area || !area->AreaIsEnable) continue;
        Geofence fence;
        fence.GeographicAreaReference = area;
        fence.id = std::to_string(i);
        fence.left = fence.bottom = std::numeric_limits<double>::infinity();
        fence.right = fence.top = -std::numeric_limits<double>::infinity();
        for (const ::GeoPosition& p : area->Points) {
            fence.points.push_back(p.Longitude);
            fence.points.push_back(p.Latitude);
            fence.left = std::min(fence.left, p.Longitude), fence.right = std::max(fence.right, p.Longitude);
            fence.bottom = std::min(fence.bottom, p.Latitude), fence.top = std::max(fence.top, p.Latitude);
        }
        Geofences.push_back(std::move(fence));
    }
}

void Geofencing::OnStart() {
    // The player's setting turns the steady rule on for every fence (a scene may also have).
    if (const MapSettings* settings = GetWorld().GetService<MapSettings>(); settings && settings->steadyGeofence) {
        steady = true;
        dwellFixes = settings->dwellFixes;
        exitMarginMetres = settings->exitMarginMetres;
        worstAccuracyMetres = settings->worstAccuracyMetres;
    }
    InitGeofences();
    ls = LocationService::Find(GetWorld());
    if (ls == nullptr) {
        Engine::Log::Error("Location Service not found. The geofences are not tested.");
        return;
    }
    first_ = ls->OnFirstPosition.AddListener([this] { OnLocationInited(); });
    compass_ = ls->OnCompassChanged.AddListener([this](float f) { OnCompassChanged(f); });
    moved_ = ls->OnPositionChanged.AddListener([this](LonLat p) { OnLocationChanged(p); });
}

void Geofencing::OnDestroy() {
    if (LocationService* service = LocationService::Find(GetWorld()); service && service == ls) {
        service->OnFirstPosition.RemoveListener(first_);
        service->OnCompassChanged.RemoveListener(compass_);
        service->OnPositionChanged.RemoveListener(moved_);
    }
}

void Geofencing::OnLocationInited() {
    if (TiledMap* m = map.Get(); m && ls) {
        locationMarker = m->AddMarker(ls->Position(), "PlayerMarker");
        locationMarker->anchor = {0.5f, 0.5f};
        locationMarker->enabled = true;
    }
}

void Geofencing::OnLocationChanged(LonLat position) {
    if (locationMarker) locationMarker->position = position;
    CheckIfPositionIsInFence(position, ls ? ls->AccuracyMetres() : 0);
}

void Geofencing::OnCompassChanged(float f) {
    if (locationMarker) locationMarker->rotation = f * 360.0f;
}

void Geofencing::RaiseEntry(const Geofence& fence) {
    for (auto& entry : GeofenceWithEvent)
        if (entry.GeographicArea == fence.GeographicAreaReference) {
            entry.OnGeographicAreaEnter.Invoke();
            return;
        }
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKmPerDegree = kEarthRadiusKm * kPi / 180.0;
// What the floating-point arccos of a near-1 cosine may lose (tens of centimetres at worst):
// bounds are lowered by it so that they stay below every distance the full formula computes.
constexpr double kBoundSlackKm = 0.001;

// The longitude the plain rule compares with a fence starting at `left`.
double Wrapped(double left, double lng) {
    if (left - lng > 180) return lng + 360;
    if (left - lng < -180) return lng - 360;
    return lng;
}

// The cosine of the most polar latitude of a box (least of its east-west distances).
double PolarCos(double top, double bottom) { return std::cos(std::min(90.0, std::max(std::abs(top), std::abs(bottom))) * kPi / 180); }

// A lower bound of the squared distance (km^2, the map's formulas) from the point to anything
// inside the box: the north-south part is R times the latitude gap, and the east-west part, an
// arc along a latitude circle, is at least R cos(latitude) dLon (1 - dLon^2 / 24) with the
// most polar latitude of the box and the point. `polarCos`: the cosine of that latitude.
double BoxBoundSquared(const Geofencing::Geofence& f, double polarCos, double lng, double lat) {
    const double latGap = std::max({0.0, f.bottom - lat, lat - f.top});
    const double northSouth = std::max(0.0, latGap * kKmPerDegree - kBoundSlackKm);
    const double lonGap = std::max({0.0, f.left - lng, lng - f.right}) * kPi / 180;
    double eastWest = 0;
    if (lonGap < kPi) eastWest = std::max(0.0, kEarthRadiusKm * polarCos * lonGap * (1 - lonGap * lonGap / 24) - kBoundSlackKm);
    return northSouth * northSouth + eastWest * eastWest;
}

}  // namespace

bool Geofencing::Contains(Geofence& fence, double lng, double lat, double& closest) const {
    lng = Wrapped(fence.left, lng);
    // The north-south part of a distance is R times the latitude difference (the formula's
    // arccos of cos), and the east-west part is never negative: (R dLat)^2, less the slack, is
    // a lower bound of the squared distance, cheap enough to skip the trigonometry of points
    // that cannot be nearer than `closest`. The results are those of the full computation.
    // The east-west part is the arc between two points on one latitude circle, at least
    // cos(latitude) x dLon x (1 - dLon^2 / 24) in radians, least at the most polar latitude of
    // the fence and the point: with it, corners on the far side of a fence are skipped too.
    const double polarCos = std::min(PolarCos(fence.top, fence.bottom), PolarCos(lat, lat));
    auto square = [&](double cornerLng, double cornerLat) {
        const double northSouth = std::max(0.0, std::abs(cornerLat - lat) * kKmPerDegree - kBoundSlackKm);
        if (northSouth * northSouth >= closest) return closest;
        const double dLon = std::abs(cornerLng - lng) * kPi / 180;
        if (dLon < kPi) {
            const double eastWest = std::max(0.0, kEarthRadiusKm * polarCos * dLon * (1 - dLon * dLon / 24) - kBoundSlackKm);
            if (northSouth * northSouth + eastWest * eastWest >= closest) return closest;
        }
        const KmDistances d = DistancesKm({cornerLng, cornerLat}, {lng, lat});
        return d.eastWest * d.eastWest + d.northSouth * d.northSouth;
    };
    const bool outsideBox = lng < fence.left || lng > fence.right || lat > fence.top || lat < fence.bottom;
    if (outsideBox) {
        const double corners[4][2] = {{fence.left, fence.top}, {fence.right, fence.top}, {fence.left, fence.bottom}, {fence.right, fence.bottom}};
        bool nearer = false;
        for (const auto& c : corners)
            if (square(c[0], c[1]) < closest) {
                nearer = true;
                break;
            }
        if (!nearer) return false;
    } else if (PointInPolygon(lng, lat, fence.points)) {
        closest = 0;
        return true;
    }
    for (std::size_t i = 0; i + 1 < fence.points.size(); i += 2) {
        const double d = square(fence.points[i], fence.points[i + 1]);
        if (d < closest) closest = d;
    }
    return false;
}

bool Geofencing::InsideFence(const Geofence& fence, double lng, double lat) const {
    lng = Wrapped(fence.left, lng);
    if (lng < fence.left || lng > fence.right || lat > fence.top || lat < fence.bottom) return false;
    return PointInPolygon(lng, lat, fence.points);
}

void Geofencing::IndexFences() {
    FenceGrid grid;
    grid.built = true;
    grid.fences = Geofences.size();
    // A fence the grid places lies within ordinary longitudes and less than half way round.
    auto placeable = [](const Geofence& f) {
        return std::isfinite(f.left) && std::isfinite(f.right) && std::isfinite(f.top) && std::isfinite(f.bottom) && f.left >= -180 &&
               f.right <= 180 && f.right - f.left < 180;
    };
    double west = 180, east = -180, south = 90, north = -90;
    std::size_t placed = 0;
    for (const Geofence& f : Geofences)
        if (placeable(f)) {
            west = std::min(west, f.left), east = std::max(east, f.right);
            south = std::min(south, f.bottom), north = std::max(north, f.top);
            ++placed;
        }
    if (placed > 0) {
        // About four cells a fence, shaped like the fences' union.
        const double width = std::max(east - west, 1e-9), height = std::max(north - south, 1e-9);
        const double cells = std::clamp(4.0 * static_cast<double>(placed), 1.0, 65536.0);
        grid.columns = std::clamp(static_cast<int>(std::sqrt(cells * width / height)), 1, 4096);
        grid.rows = std::clamp(static_cast<int>(cells / grid.columns), 1, 4096);
        grid.west = west, grid.south = south;
        grid.cellWidth = width / grid.columns, grid.cellHeight = height / grid.rows;
        grid.cells.resize(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows));
    }
    auto column = [&](double lng) { return std::clamp(static_cast<int>(std::floor((lng - grid.west) / grid.cellWidth)), 0, grid.columns - 1); };
    auto row = [&](double lat) { return std::clamp(static_cast<int>(std::floor((lat - grid.south) / grid.cellHeight)), 0, grid.rows - 1); };
    const std::size_t crowded = std::max<std::size_t>(16, grid.cells.size() / 4);
    for (std::size_t i = 0; i < Geofences.size(); ++i) {
        const Geofence& f = Geofences[i];
        grid.polarCos.push_back(PolarCos(f.top, f.bottom));
        if (f.points.size() < 6) continue;  // fewer than three corners contain nothing
        if (!placeable(f) || grid.cells.empty()) {
            grid.always.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const int c0 = column(f.left), c1 = column(f.right), r0 = row(f.bottom), r1 = row(f.top);
        if (static_cast<std::size_t>(c1 - c0 + 1) * static_cast<std::size_t>(r1 - r0 + 1) > crowded) {
            grid.always.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                grid.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid.columns) + static_cast<std::size_t>(c)].push_back(
                    static_cast<std::uint32_t>(i));
    }
    grid_ = std::move(grid);
}

std::optional<std::size_t> Geofencing::FirstContaining(LonLat position) {
    const double lng = position.longitude, lat = position.latitude;
    if (!grid_.built || grid_.fences != Geofences.size()) IndexFences();
    // A position the grid cannot place is tested against every fence, in order.
    if (!std::isfinite(lng) || !std::isfinite(lat) || lng < -180 || lng > 180) {
        for (std::size_t i = 0; i < Geofences.size(); ++i)
            if (InsideFence(Geofences[i], lng, lat)) return i;
        return std::nullopt;
    }
    std::optional<std::size_t> first;
    if (!grid_.cells.empty() && lng >= grid_.west && lat >= grid_.south && lng <= grid_.west + grid_.cellWidth * grid_.columns &&
        lat <= grid_.south + grid_.cellHeight * grid_.rows) {
        const int c = std::clamp(static_cast<int>(std::floor((lng - grid_.west) / grid_.cellWidth)), 0, grid_.columns - 1);
        const int r = std::clamp(static_cast<int>(std::floor((lat - grid_.south) / grid_.cellHeight)), 0, grid_.rows - 1);
        for (std::uint32_t i : grid_.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_.columns) + static_cast<std::size_t>(c)])
            if (InsideFence(Geofences[i], lng, lat)) {
                first = i;
                break;
            }
    }
    for (std::uint32_t i : grid_.always) {
        if (first && i >= *first) break;
        if (InsideFence(Geofences[i], lng, lat)) {
            first = i;
            break;
        }
    }
    return first;
}

double Geofencing::ClosestSquaredKm(LonLat position) {
    if (!grid_.built || grid_.fences != Geofences.size()) IndexFences();
    double closest = std::numeric_limits<double>::infinity();
    const double pointCos = PolarCos(position.latitude, position.latitude);
    for (std::size_t i = 0; i < Geofences.size(); ++i) {
        Geofence& fence = Geofences[i];
        // A fence whose whole box is no nearer than `closest` changes nothing: skipped unread.
        const double lng = Wrapped(fence.left, position.longitude);
        if (std::isfinite(closest) && BoxBoundSquared(fence, std::min(pointCos, grid_.polarCos[i]), lng, position.latitude) >= closest)
            continue;
        if (Contains(fence, position.longitude, position.latitude, closest)) return 0;
    }
    return closest;
}

void Geofencing::CheckIfPositionIsInFence(LonLat position, double accuracyMetres) {
    if (steady) {
        CheckSteady(position, accuracyMetres);
        return;
    }
    if (auto first = FirstContaining(position)) {
        const Geofence& fence = Geofences[*first];
        Engine::Log::Info("Player enter geoFenceId: " + fence.id);
        RaiseEntry(fence);
        return;
    }
    // The distance serves only the log line: not computed when nobody reads it.
    if (!Engine::Log::Enabled(Engine::LogLevel::Info)) return;
    char text[64];
    std::snprintf(text, sizeof text, "%g", std::sqrt(ClosestSquaredKm(position)));
    Engine::Log::Info(std::string("Closest Distance ") + text + " km");
}

double MetresToEdge(LonLat p, std::span<const double> xy) {
    const std::size_t n = xy.size() / 2;
    if (n == 0) return std::numeric_limits<double>::infinity();
    // A local flat projection in metres around the point: areas are a park's size, not a country's.
    const double mLat = 111320.0, mLon = 111320.0 * std::cos(p.latitude * 3.14159265358979 / 180);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ax = (xy[2 * j] - p.longitude) * mLon, ay = (xy[2 * j + 1] - p.latitude) * mLat;
        const double bx = (xy[2 * i] - p.longitude) * mLon, by = (xy[2 * i + 1] - p.latitude) * mLat;
        const double vx = bx - ax, vy = by - ay, len = vx * vx + vy * vy;
        const double t = len > 0 ? std::clamp(-(ax * vx + ay * vy) / len, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + vx * t, ay + vy * t));
    }
    return best;
}

void Geofencing::CheckSteady(LonLat position, double accuracyMetres) {
    if (accuracyMetres > worstAccuracyMetres) return;  // a fix that could be anywhere around
    // The fences containing the fix, in order. Only a fence whose box holds the fix can contain
    // it: the others are counted out with four comparisons.
    insideNow_.clear();
    const double lng = position.longitude, lat = position.latitude;
    for (std::size_t i = 0; i < Geofences.size(); ++i) {
        const Geofence& fence = Geofences[i];
        const bool inBox = lng >= fence.left && lng <= fence.right && lat <= fence.top && lat >= fence.bottom;
        if (inBox && PointInPolygon(lng, lat, fence.points)) insideNow_.push_back(static_cast<std::uint32_t>(i));
    }
    bool raised = false;
    std::size_t next = 0;
    for (std::size_t i = 0; i < Geofences.size(); ++i) {
        Geofence& fence = Geofences[i];
        const bool inside = next < insideNow_.size() && insideNow_[next] == i;
        if (inside) {
            ++next;
            ++fence.insideFixes;
            if (!fence.entered && fence.insideFixes >= std::max(1, dwellFixes)) {
                fence.entered = true;
                if (!raised) {
                    Engine::Log::Info("Player enter geoFenceId: " + fence.id);
                    RaiseEntry(fence);
                    raised = true;
                }
            }
        } else {
            fence.insideFixes = 0;
            if (fence.entered && MetresToEdge(position, fence.points) > exitMarginMetres) fence.entered = false;
        }
    }
}

}  // namespace Rovanter::Map
