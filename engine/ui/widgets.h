// Value widgets: sliders, text input fields, scroll views and drop-downs. Each takes touches
// through the pointer handlers and reports changes through its event lists.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Engine {

// Holds the state of four touch controls in private fields, read through small accessors and
// changed through setters or the pointer handlers. Slider, InputField and Dropdown build on
// Selectable and pair their main setter with a WithoutNotify variant; ScrollRect stands apart,
// with a velocity, a drag flag and a late-update step. Settings are plain public fields, so
// assigning one runs no widget code and takes effect only when the widget next reads it.
class Slider : public Cloneable<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // Assigning either limit does not touch value_: with a value of 0.8, lowering maxValue to 0.5
    // leaves value() at 0.8 until something sets the value again.
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    EventList<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.Use(); }

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FromPointer(const PointerEventData& e);
    float value_ = 0;
};

class InputField : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // in characters; 0 means none
    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;

    // Returns a reference to the live string, not a copy. A caller that needs the old text across
    // an edit must copy it first, since a later change shows through the same reference.
    const std::string& text() const { return text_; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool Accepts(char32_t c, size_t position) const;
    void Refresh();
    // std::string counts bytes while characterLimit counts characters, so the size of this string
    // must not be compared with the limit: text with multi-byte characters would reach it too
    // early.
    std::string text_;
    bool focused_ = false;
};

class ScrollRect : public Cloneable<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    EventList<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    // Each single-axis setter reads the other axis and writes both back through the two-axis
    // setter. From {0.2, 0.7}, a v of 0.5 passes on {0.5, 0.7}.
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    Vector2 velocity() const { return velocity_; }
    // Clears the speed only; dragging_ keeps its value, so a drag in progress goes on.
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void OnLateUpdate() override;

private:
    RectTransform* View() const;
    // Content and view bounds in the view's local space.
    Rect ContentBounds() const;
    Vector2 OffsetToFit(Vector2 delta) const;
    void MoveContent(Vector2 anchored);
    Vector2 pointerStart_, contentStart_, velocity_, previousPosition_;
    bool dragging_ = false;
};

class Dropdown : public Cloneable<Dropdown, Selectable>, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    float itemHeight = 110;
    EventList<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    // Open or closed is not kept in a flag of its own: list_ is the state. Code that closes the
    // list must leave list_ empty, or the dropdown still counts as open.
    bool IsExpanded() const { return static_cast<bool>(list_); }
    GameObject* List() const { return list_.Get(); }
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    // Starts at 0 even while options is empty, so value() alone does not prove that an option
    // exists; check the size of options before indexing with it.
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace Engine
