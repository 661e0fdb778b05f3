// A touch on an object of the AR world (a character, a speech balloon): a press and a release
// both on it raise OnSpriteClicked. With OnlyClickableOnce the object stops taking touches after
// the first click, so an event bound to it (the end of an interaction) cannot run twice.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/pointer_events.h"

namespace Rovanter {

class DetectClickOnSprite : public Engine::Cloneable<DetectClickOnSprite>, public Engine::IPointerClickHandler {
public:
    bool OnlyClickableOnce = false;
    Engine::EventList<> OnSpriteClicked;

    bool Clickable() const { return clickable_; }
    void OnPointerClick(Engine::PointerEventData& e) override;

private:
    bool clickable_ = true;
};

}  // namespace Rovanter
