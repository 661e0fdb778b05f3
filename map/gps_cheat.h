// A test aid: a touch on the map reports the place under it as the player's position, as if
// the phone had moved there. With `onTapOnly` (the desktop's default) only a touch that lifts
// without dragging counts, so the map still pans; otherwise every press counts.
#pragma once

#include "engine/core/component.h"
#include "map/tiled_map.h"

namespace Rovanter::Map {

class GpsCheat : public Engine::Cloneable<GpsCheat> {
  public:
    Engine::Ref<TiledMap> map;
    bool onTapOnly = true;
    float tapSlopPixels = 24;

  protected:
    void OnUpdate() override;

  private:
    bool pressed_ = false;
    Engine::Vector2 pressAt_;
};

}  // namespace Rovanter::Map
