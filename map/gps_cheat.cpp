/*
 * Reports positions to the LocationService from touches and arrow keys. GpsCheat converts a point
 * on the map, taken from the map's tap event or from a raw touch depending on onTapOnly, while
 * KeyboardWalk moves on from the last known position.
 */
#include "map/gps_cheat.h"

#include <cmath>

#include "engine/core/world.h"
#include "map/location_service.h"

namespace Rovanter::Map {

void GpsCheat::Report(LonLat position) { LocationService::Of(GetWorld()).Report({position, 3, std::nullopt}); }

void GpsCheat::OnStart() {
    // onTapOnly is read here once for the listener but every frame in OnUpdate. The lambda holds a
    // Ref and tests it, so a tap after this component is gone does nothing.
    if (TiledMap* m = map.Get(); m && onTapOnly)
        m->OnTapped.AddListener([self = Engine::Ref<GpsCheat>(*this)](LonLat at) {
            if (self) self->Report(at);
        });
}

void GpsCheat::OnUpdate() {
    TiledMap* m = map.Get();
    const auto& touches = GetWorld().input.Touches();
    if (onTapOnly || m == nullptr || touches.empty()) return;
    // Only the first touch's Began phase counts, so holding or dragging reports once.
    if (touches.front().phase == Engine::TouchPhase::Began) Report(m->ScreenToGeo(touches.front().position));
}

void KeyboardWalk::OnUpdate() {
    using Engine::Key;
    const Engine::Input& input = GetWorld().input;
    // Opposite presses cancel: two Right and one Left leave one step east.
    const int east = input.KeyPressesThisFrame(Key::Right) - input.KeyPressesThisFrame(Key::Left);
    const int north = input.KeyPressesThisFrame(Key::Up) - input.KeyPressesThisFrame(Key::Down);
    if (east == 0 && north == 0) return;
    LocationService& location = LocationService::Of(GetWorld());
    TiledMap* m = map.Get();
    // Past this check m is non-null whenever there is no position to start from.
    if (!location.HasPosition() && m == nullptr) return;
    const LonLat from = location.HasPosition() ? location.Position() : m->Position();
    // East comes first so that the angle runs clockwise from north: (1, 0) gives 90, (-1, 0) gives
    // -90.
    const double heading = std::atan2(east, north) * 180 / 3.14159265358979323846;
    const double metres = std::hypot(east, north) * (input.KeyHeld(Key::Shift) ? runMetres : stepMetres);
    location.Report({Offset(from, metres, heading), 3, heading});
}

}  // namespace Rovanter::Map
