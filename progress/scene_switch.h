// Loads a scene by name or path, replacing every loaded scene.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Orvik::Utility {

class SceneSwitch : public Engine::Cloneable<SceneSwitch> {
public:
    void GoTo(const std::string& scenePath);
};

}  // namespace Orvik::Utility
