// The playground: a scene outside any scenario where the gesture and decoration components can
// be tried by hand. A landscape picture to drag, pinch and turn (wheel and right-drag on a
// desktop), a pile of cards to swipe away, a lizard that walks when touched (with its footstep
// sound), ripples under every tap and a link to open. The "Bodies" layer is kept free for
// physics bodies.
#pragma once

#include "engine/core/world.h"

namespace Rovanter {

inline constexpr const char* kPlaygroundSceneName = "Playground";
void RegisterPlaygroundScene(Engine::World& world);

}  // namespace Rovanter
