#include "minigames/framework/detect_click_on_sprite.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace Rovanter {

void DetectClickOnSprite::OnPointerClick(Engine::PointerEventData& e) {
    if (!clickable_ || !IsActiveAndEnabled()) return;
    e.Use();
    if (OnlyClickableOnce) {
        clickable_ = false;
        // Its collider gone: touches fall through to whatever is behind, as nothing is there.
        if (auto* g = GetComponent<Engine::Graphic>()) g->raycastTarget = false;
    }
    OnSpriteClicked.Invoke();
}

}  // namespace Rovanter
