// Small decorative helpers: a halo turning at a constant speed, showing or hiding an object from
// an event, and the outline switch of a material.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::Utility {

// Turns its object about the screen normal by Angle degrees per second of game time (the
// default turns clockwise).
class HaloRotation : public Engine::Cloneable<HaloRotation> {
public:
    float Angle = -20;

protected:
    void OnUpdate() override {
        if (auto* rt = GetComponent<Engine::RectTransform>()) rt->localRotationZ += Angle * Time().deltaTime;
    }
};

class ComponentActivator : public Engine::Cloneable<ComponentActivator> {
public:
    void ActivateComponent(bool value) { GetGameObject().SetActive(value); }
};

}  // namespace Orvik::Utility

namespace Rovanter {

// Switches the outline of a material that the outlined pictures share.
class Acces : public Engine::Cloneable<Acces> {
public:
    static constexpr const char* kOutlineProperty = "_IsOutlineEnabled";
    std::shared_ptr<Engine::Material> material;

    void EnableOutline() {
        if (material) material->SetFloat(kOutlineProperty, 1);
    }
    void DisableOutline() {
        if (material) material->SetFloat(kOutlineProperty, 0);
    }
};

}  // namespace Rovanter
