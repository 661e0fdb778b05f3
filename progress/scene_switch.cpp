/*
 * Loads the scene in the component's own world.
 */
#include "progress/scene_switch.h"

#include "engine/core/world.h"

namespace Orvik::Utility {

void SceneSwitch::GoTo(const std::string& scenePath) { GetWorld().LoadScene(scenePath); }

}  // namespace Orvik::Utility
