#include "map/gps_cheat.h"

#include <cmath>

#include "engine/core/world.h"
#include "map/location_service.h"

namespace Rovanter::Map {

void GpsCheat::OnUpdate() {
    TiledMap* m = map.Get();
    const auto& touches = GetWorld().input.Touches();
    if (m == nullptr || touches.empty()) return;
    const Engine::Touch& first = touches.front();
    auto report = [&](Engine::Vector2 screen) { LocationService::Of(GetWorld()).Report({m->ScreenToGeo(screen), 3, std::nullopt}); };
    if (first.phase == Engine::TouchPhase::Began) {
        pressed_ = touches.size() == 1;
        pressAt_ = first.position;
        if (!onTapOnly) report(first.position);
    } else if (touches.size() > 1) {
        pressed_ = false;
    } else if (first.phase == Engine::TouchPhase::Ended && pressed_ && onTapOnly) {
        pressed_ = false;
        if (std::hypot(first.position.x - pressAt_.x, first.position.y - pressAt_.y) <= tapSlopPixels) report(first.position);
    }
}

}  // namespace Rovanter::Map
