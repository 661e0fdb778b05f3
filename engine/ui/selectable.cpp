/*
 * Turns pointer and selection events into a visual state, and into click and value events for
 * buttons and toggles. Handlers change the pressed, hovered and selected flags, then ApplyState()
 * derives one state from them and writes it to the target graphic. Toggles funnel every value
 * change through Set(), which asks the group before switching off and tells it after switching on.
 * Groups hold references to toggles that register when enabled and unregister when disabled.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace Engine {

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(GetGameObject());
}

// The order of the tests is the priority, since several flags can be set at once: a widget that is
// hovered, selected and pressed shows Pressed.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (selected_) return State::Selected;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    const State state = CurrentState();
    if (transition == Transition::ColorTint) {
        Color c = colors.normalColor;
        switch (state) {
            case State::Normal: c = colors.normalColor; break;
            case State::Highlighted: c = colors.highlightedColor; break;
            case State::Pressed: c = colors.pressedColor; break;
            case State::Selected: c = colors.selectedColor; break;
            case State::Disabled: c = colors.disabledColor; break;
        }
        // The multiplier scales only red, green and blue; alpha is passed on as configured.
        g->stateTint = {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier, c.a};
    } else if (transition == Transition::SpriteSwap) {
        g->stateTint = Color::White();
        if (auto* image = dynamic_cast<Image*>(g)) {
            // Stays empty for Normal, so the assignment below replaces an override left by an
            // earlier state.
            SpritePtr s;
            switch (state) {
                case State::Normal: break;
                case State::Highlighted: s = spriteState.highlightedSprite; break;
                case State::Pressed: s = spriteState.pressedSprite; break;
                case State::Selected: s = spriteState.selectedSprite; break;
                case State::Disabled: s = spriteState.disabledSprite; break;
            }
            image->overrideSprite = s;
        }
    } else {
        // Resets a tint left over from an earlier ColorTint transition.
        g->stateTint = Color::White();
    }
}

void Selectable::OnDisable() {
    pressed_ = hovered_ = selected_ = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (auto* ui = UISystem::Of(GetWorld())) ui->SetSelected(&GetGameObject());
    ApplyState();
}

// Clears the flag without checking interactability, so a widget disabled in mid-press does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyState();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyState();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyState();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// The checks are made here because callers can reach this directly, without a pointer event.
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) g->Register(*this);
    // Reapplies the current value without its own event: the check mark is brought in line, and a
    // toggle that is already on switches off the others in its group.
    Set(isOn_, false);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

// Suppose A is on and B off in a group with allowSwitchOff false. Clicking A asks for false,
// CanTurnOff finds no other toggle on, the value goes back to true and no event fires. Clicking B
// stores true, then the group turns A off, so A's event with false comes before B's with true.
void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group.Get();
    if (!value && isOn_ && g && !g->CanTurnOff(*this)) value = true;
    const bool changed = isOn_ != value;
    isOn_ = value;
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn_);
    // A disabled toggle can hold true without affecting the group; OnEnable runs Set again and
    // applies the rule then.
    if (g && isOn_ && IsActiveAndEnabled()) g->NotifyToggleOn(*this);
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Registering twice keeps a single entry.
void ToggleGroup::Register(Toggle& toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](auto& t) { return t.Get() == &toggle; }))
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out references whose toggle no longer exists.
    std::erase_if(toggles_, [&](auto& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (auto& t : toggles_)
        if (Toggle* other = t.Get(); other && other != &toggle && other->isOn()) {
            // Switching the others off must not be refused by the group rule.
            Ref<ToggleGroup> keep = other->group;
            other->group = nullptr;
            other->SetIsOn(false);
            other->group = keep;
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](auto& t) { return t && t->isOn(); });
}

// Without allowSwitchOff, a toggle may go off only while another registered one is on.
bool ToggleGroup::CanTurnOff(const Toggle& toggle) const {
    if (allowSwitchOff) return true;
    return std::any_of(toggles_.begin(), toggles_.end(), [&](auto& t) { return t && t.Get() != &toggle && t->isOn(); });
}

}  // namespace Engine
