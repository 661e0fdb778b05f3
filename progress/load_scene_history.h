// Loads a configured scene on its first frame (a splash or relay scene).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "progress/scene_switch.h"

class LoadSceneHistory : public Engine::Cloneable<LoadSceneHistory> {
public:
    Engine::Ref<Orvik::Utility::SceneSwitch> navigation;
    std::string scenePath;

protected:
    void OnStart() override {
        if (navigation) navigation->GoTo(scenePath);
    }
};
