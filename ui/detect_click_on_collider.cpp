#include "ui/detect_click_on_collider.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace Rovanter {

void DetectClickOnCollider::OnUpdate() {
    const auto* collider = GetComponent<Engine::Collider2D>();
    if (collider == nullptr) return;
    for (const Engine::Touch& touch : GetWorld().input.Touches()) {
        // The wheel's stand-in fingers pinch; they are not a finger coming down.
        if (touch.phase != Engine::TouchPhase::Began || touch.emulated) continue;
        if (!collider->ContainsScreenPoint(touch.position)) continue;
        Engine::Log::Info("click");
        OnColliderClicked.Invoke();
    }
}

}  // namespace Rovanter
