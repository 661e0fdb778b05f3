// A test aid: a touch on the map reports the place under it as the player's position, as if
// the phone had moved there. With `onTapOnly` (the desktop's default) only a tap on the map
// itself counts (not one on a marker, a button or a bar over the map), so the map still pans;
// otherwise every press of the first pointer counts.
#pragma once

#include "engine/core/component.h"
#include "map/tiled_map.h"

namespace Rovanter::Map {

class GpsCheat : public Engine::Cloneable<GpsCheat> {
  public:
    Engine::Ref<TiledMap> map;
    bool onTapOnly = true;

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Report(LonLat position);
};

// Walking on the desktop: each press of an arrow key walks `stepMetres` that way on the
// north-up map (up north, right east; two arrows at once diagonally), `runMetres` while shift
// is held, and the heading turns to the walk. It starts where the player is, or at the map's
// centre before any position.
class KeyboardWalk : public Engine::Cloneable<KeyboardWalk> {
  public:
    Engine::Ref<TiledMap> map;
    double stepMetres = 4, runMetres = 12;

  protected:
    void OnUpdate() override;
};

}  // namespace Rovanter::Map
