#include "map/gps_cheat.h"

#include "engine/core/world.h"
#include "map/location_service.h"

namespace Rovanter::Map {

void GpsCheat::Report(LonLat position) { LocationService::Of(GetWorld()).Report({position, 3, std::nullopt}); }

void GpsCheat::OnStart() {
    if (TiledMap* m = map.Get(); m && onTapOnly)
        m->OnTapped.AddListener([self = Engine::Ref<GpsCheat>(*this)](LonLat at) {
            if (self) self->Report(at);
        });
}

void GpsCheat::OnUpdate() {
    TiledMap* m = map.Get();
    const auto& touches = GetWorld().input.Touches();
    if (onTapOnly || m == nullptr || touches.empty()) return;
    if (touches.front().phase == Engine::TouchPhase::Began) Report(m->ScreenToGeo(touches.front().position));
}

}  // namespace Rovanter::Map
