#include "map/geofencing.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/serialization/nrbf_format.h"
#include "engine/serialization/nrbf_reader.h"
#include "engine/serialization/nrbf_writer.h"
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

bool Geofencing::Contains(Geofence& fence, double lng, double lat, double& closest) const {
    if (fence.left - lng > 180) lng += 360;
    else if (fence.left - lng < -180) lng -= 360;
    // The north-south part of a distance is R times the latitude difference (the formula's
    // arccos of cos), and the east-west part is never negative: (R dLat)^2 is a lower bound of
    // the squared distance, cheap enough to skip the trigonometry of points that cannot be
    // nearer than `closest`. The results are those of the full computation.
    constexpr double kKmPerDegree = kEarthRadiusKm * 3.14159265358979323846 / 180.0;
    auto square = [&](double cornerLng, double cornerLat) {
        const double northSouth = (cornerLat - lat) * kKmPerDegree;
        if (northSouth * northSouth >= closest) return closest;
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

void Geofencing::CheckIfPositionIsInFence(LonLat position, double accuracyMetres) {
    if (steady) {
        CheckSteady(position, accuracyMetres);
        return;
    }
    double closest = std::numeric_limits<double>::infinity();
    for (Geofence& fence : Geofences)
        if (Contains(fence, position.longitude, position.latitude, closest)) {
            Engine::Log::Info("Player enter geoFenceId: " + fence.id);
            RaiseEntry(fence);
            return;
        }
    if (!Engine::Log::Enabled(Engine::LogLevel::Info)) return;  // every fix: no text made for nothing
    char text[64];
    std::snprintf(text, sizeof text, "%g", std::sqrt(closest));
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
    bool raised = false;
    for (Geofence& fence : Geofences) {
        const bool inside = PointInPolygon(position.longitude, position.latitude, fence.points);
        if (inside) {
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
