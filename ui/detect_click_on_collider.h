// Tells when a finger comes down on the object's physics collider (a shape the UI's hit test
// does not know: a wheel's circle, a slanted plank), whatever UI lies above it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Rovanter {

class DetectClickOnCollider : public Engine::Cloneable<DetectClickOnCollider> {
public:
    Engine::EventList<> OnColliderClicked;

protected:
    void OnUpdate() override;
};

}  // namespace Rovanter
