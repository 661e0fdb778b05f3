// Interactive widgets: the Selectable base (interactable flag, colour-tint or sprite-swap
// transition over a target graphic, the normal/highlighted/pressed/selected/disabled states),
// buttons with their click event, and toggles with optional groups.
#pragma once

#include <vector>

#include "engine/core/event_list.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Rgba8(245, 245, 245);
    Color pressedColor = Color::Rgba8(200, 200, 200);
    Color selectedColor = Color::Rgba8(245, 245, 245);
    Color disabledColor = Color::Rgba8(200, 200, 200, 128);
    float colorMultiplier = 1;
};

struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;

    // Interactable and not inside a non-interactable canvas group.
    bool IsInteractable() const;
    State CurrentState() const;
    void SetInteractable(bool value) {
        interactable = value;
        ApplyState();
    }
    void ApplyState();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnCreate() override;
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;
};

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    EventList<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // Same as a tap, for keyboard activation and tools.
    void Press();
};

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark, shown while on
    Ref<ToggleGroup> group;
    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    bool isOn_ = false;
};

// At most one toggle of the group is on; with allowSwitchOff false, exactly one.
class ToggleGroup : public Cloneable<ToggleGroup> {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle& toggle);
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    bool AnyTogglesOn() const;
    bool CanTurnOff(const Toggle& toggle) const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
