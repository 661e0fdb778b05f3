// The sample scene: what the player shows before scenarios exist, and the scene the front-end
// checks photograph. A label counts the taps on a button; around it, a picture, a tinted
// half-transparent copy, accented text and a scroll view that clips its list.
#pragma once

#include "engine/core/world.h"

namespace Rovanter {

inline constexpr const char* kSampleSceneName = "Sample";
void RegisterSampleScene(Engine::World& world);

}  // namespace Rovanter
