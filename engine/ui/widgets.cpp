/*
 * Turns pointer, drag and keyboard input into values and shows them through other UI objects. In
 * each widget the setters, with or without notification, end in one routine that brings the
 * visuals up to date, and listeners are called after that, so they see the new state on screen.
 * ScrollRect instead sends its moves through MoveContent: dragging sets the position directly, and
 * OnLateUpdate carries on with inertia or the spring once the drag ends. Dropdown builds its list
 * on the root canvas when shown and destroys it when hidden.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace Engine {

// ---------------------------------------------------------------- Slider

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    // Also holds for a range that runs backwards: with minValue 10 and maxValue 0, a value of 2.5
    // gives 0.75.
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n))); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Clamp needs its limits in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, because the range or direction may have changed since
    // the last call.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const bool horizontalAxis = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = normalizedValue();
    const int axis = horizontalAxis ? 0 : 1;
    // Writes just the axis the slider runs along; the anchors keep their values on the other one.
    auto set = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    // The fill spans from the start edge to the value: at 0.25 the anchors are 0 and 0.25, or 0.75
    // and 1 when reversed.
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin = fill->anchorMin, amax = fill->anchorMax;
        set(amin, reversed ? 1 - n : 0);
        set(amax, reversed ? 1 : n);
        fill->SetAnchors(amin, amax);
    }
    // Both anchors go to the same point, so the handle follows the value without being stretched.
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin = handle->anchorMin, amax = handle->anchorMax;
        set(amin, reversed ? 1 - n : n);
        set(amax, reversed ? 1 - n : n);
        handle->SetAnchors(amin, amax);
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    // The track is the handle's parent (or the fill's), else the slider itself.
    RectTransform* track = GetComponent<RectTransform>();
    if (RectTransform* h = handleRect.Get()) track = h->ParentRect();
    else if (RectTransform* f = fillRect.Get()) track = f->ParentRect();
    if (track == nullptr) return;
    const Rect r = track->rect();
    const Vector2 local = track->WorldToLocal(e.position);
    const bool horizontalAxis = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // Position along the track as a fraction, 0 for a track without size. With r.x = -100 and
    // width 200, a local x of 50 gives 0.75, which a reversed direction turns into 0.25 below.
    float n = horizontalAxis ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // A press on the track already moves the value to that point, before any drag.
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

// ---------------------------------------------------------------- InputField

namespace {
using Engine::Utf8::Append;
// The code points a field shows: a stray byte is skipped rather than shown as garbage.
std::u32string Shown(std::string_view s) {
    std::u32string out;
    bool valid = true;
    // The loop has no step of its own: DecodeOne moves i forward, past invalid bytes as well.
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = Engine::Utf8::DecodeOne(s, i, valid);
        if (valid) out += c;
    }
    return out;
}
}  // namespace

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::SetText(std::string value) {
    // Has to be compared before value is moved from.
    const bool changed = value != text_;
    SetTextWithoutNotify(std::move(value));
    if (changed) onValueChanged.Invoke(text_);
}

// The limit counts code points, not bytes, and cutting before encoding keeps a multi-byte
// character whole. Accepts is not consulted here: contentType filters typed text.
void InputField::SetTextWithoutNotify(std::string value) {
    auto cps = Shown(value);
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(static_cast<size_t>(characterLimit));
    text_.clear();
    for (char32_t c : cps) Append(text_, c);
    Refresh();
}

bool InputField::Accepts(char32_t c, size_t position) const {
    // Control characters, newline and tab among them, are refused for every content type.
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        // The position is the place the character would take, so a minus sign passes just as the
        // first one.
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && position == 0);
        case ContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && position == 0) || (c == '.' && text_.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        default: return true;
    }
}

// Edits happen at the end of the text: this frame's backspaces first, then its typed characters.
// Listeners get one call for the whole frame, not one per character.
void InputField::OnUpdate() {
    if (!focused_) return;
    const Input& input = GetWorld().input;
    bool changed = false;
    auto cps = Shown(text_);
    for (int i = 0; i < input.BackspacesThisFrame() && !cps.empty(); ++i) {
        cps.pop_back();
        changed = true;
    }
    for (char32_t c : Shown(input.TextThisFrame())) {
        if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
        // A refused character is skipped and the rest still go in: typing "1a2" into an integer
        // field gives "12".
        if (!Accepts(c, cps.size())) continue;
        cps.push_back(c);
        changed = true;
    }
    if (changed) {
        std::string next;
        for (char32_t c : cps) Append(next, c);
        text_ = std::move(next);
        Refresh();
        onValueChanged.Invoke(text_);
    }
    // Comes after the edits, so onEndEdit receives text typed in the same frame as the submit.
    if (input.SubmitThisFrame()) DeactivateInputField();
}

// Selection goes through the UISystem when the world has one; otherwise the field is told
// directly.
void InputField::ActivateInputField() {
    if (auto* ui = UISystem::Of(GetWorld())) ui->SetSelected(&GetGameObject());
    else OnSelect();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Clears the selection just when this field holds it, so another object's selection is left
    // alone.
    if (auto* ui = UISystem::Of(GetWorld()); ui && ui->Selected() == &GetGameObject()) ui->SetSelected(nullptr);
    else OnDeselect();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // A field that never got focus, for example one that was not interactable when selected,
    // reports no end of edit.
    if (!focused_) return;
    // Cleared before the callback, so a listener that calls DeactivateInputField returns at once
    // and onEndEdit does not fire again.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        // One star for each code point, so an accented letter shows as one; text_ keeps the real
        // password.
        if (contentType == ContentType::Password) t->text = std::string(Shown(text_).size(), '*');
        else t->text = text_;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

// ---------------------------------------------------------------- ScrollRect

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) return {};
    // Read right to left: content space to world, then world to the view's local space.
    const Affine2 toView = v->WorldMatrix().Inverse() * c->WorldMatrix();
    const Rect r = c->rect();
    // All four corners are needed, because under rotation the extremes may come from any of them.
    Vector2 p[4] = {toView.Apply({r.xMin(), r.yMin()}), toView.Apply({r.xMin(), r.yMax()}),
                    toView.Apply({r.xMax(), r.yMax()}), toView.Apply({r.xMax(), r.yMin()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return Rect::MinMax(x0, y0, x1, y1);
}

// How far the content must move (in view units) so that it covers the view again.
Vector2 ScrollRect::OffsetToFit(Vector2 delta) const {
    RectTransform* v = View();
    if (v == nullptr) return {};
    const Rect view = v->rect();
    Rect c = ContentBounds();
    // The delta is a trial move: callers can ask about a position before the content is there.
    c.x += delta.x;
    c.y += delta.y;
    Vector2 offset;
    // Signed correction for content longer than the view. For a view of 0..100, content at 10..210
    // gives -10, content at -150..50 gives 50, and content covering both edges gives 0.
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        const float csize = cmax - cmin, vsize = vmax - vmin;
        if (csize <= vsize) {
            // Short content stays at the start edge: left, or top.
            return 0.0f;
        }
        if (cmin > vmin) return vmin - cmin;
        if (cmax < vmax) return vmax - cmax;
        return 0.0f;
    };
    if (horizontal) {
        if (c.width <= view.width) offset.x = view.xMin() - c.xMin();
        else offset.x = axis(c.xMin(), c.xMax(), view.xMin(), view.xMax());
    }
    if (vertical) {
        // With y up, the start edge of short content is the top, hence yMax here and xMin above.
        if (c.height <= view.height) offset.y = view.yMax() - c.yMax();
        else offset.y = axis(c.yMin(), c.yMax(), view.yMin(), view.yMax());
    }
    return offset;
}

// Holds back locked axes and raises onValueChanged, so all scrolling has to pass through here.
void ScrollRect::MoveContent(Vector2 anchored) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    // Without this, listeners would be called on frames where nothing moved.
    if (anchored == c->anchoredPosition) return;
    c->anchoredPosition = anchored;
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* v = View();
    if (v == nullptr || !content) return {};
    const Rect view = v->rect();
    const Rect c = ContentBounds();
    // 0 is the left or bottom end, 1 the right or top. Content 300 wide in a view 100 wide,
    // starting 50 left of it, gives 50 / 200 = 0.25.
    auto n = [](float cmin, float csize, float vmin, float vsize) {
        if (csize <= vsize) return cmin > vmin ? 1.0f : 0.0f;
        return (vmin - cmin) / (csize - vsize);
    };
    return {n(c.xMin(), c.width, view.xMin(), view.width), n(c.yMin(), c.height, view.yMin(), view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (v == nullptr || c == nullptr) return;
    const Rect view = v->rect();
    const Rect bounds = ContentBounds();
    Vector2 delta;
    // The inverse of normalizedPosition: 0.25 with the same sizes puts the content's left edge 50
    // before the view's. An axis whose content fits has no range and keeps a delta of 0.
    if (bounds.width > view.width) delta.x = (view.xMin() - value.x * (bounds.width - view.width)) - bounds.xMin();
    if (bounds.height > view.height) delta.y = (view.yMin() - value.y * (bounds.height - view.height)) - bounds.yMin();
    // View-space delta back into the content's parent space.
    RectTransform* parent = c->ParentRect();
    Vector2 local = delta;
    // ApplyVector rather than Apply, since delta is a difference between points, not a point.
    if (parent) local = (parent->WorldMatrix().Inverse() * v->WorldMatrix()).ApplyVector(delta);
    MoveContent(c->anchoredPosition + local);
    // Otherwise leftover inertia would carry the content away from the position just set.
    velocity_ = {};
}

// Touching content that is still coasting stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (v == nullptr || !content) return;
    // OnDrag works from these starting points rather than from the last frame, so rounding and
    // edge corrections do not build up over a drag.
    pointerStart_ = v->WorldToLocal(e.position);
    contentStart_ = content->anchoredPosition;
    previousPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!dragging_ || v == nullptr || c == nullptr) return;
    const Vector2 pointer = v->WorldToLocal(e.position);
    Vector2 position = contentStart_ + (pointer - pointerStart_);
    // OffsetToFit expects a move from where the content is now, so the current position is taken
    // off.
    const Vector2 offset = OffsetToFit(position - c->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        // Rubber band: the further past the edge, the less the content follows.
        const Rect view = v->rect();
        // Maps the distance past the edge to a smaller one that approaches the view's size but
        // never reaches it: 100 past in a view of 200 shows as about 43.
        auto rubber = [](float over, float size) {
            if (size <= 0) return 0.0f;
            return (1 - 1 / (std::fabs(over) * 0.55f / size + 1)) * size * (over < 0 ? -1.0f : 1.0f);
        };
        if (offset.x != 0) position.x = position.x + offset.x - rubber(offset.x, view.width);
        if (offset.y != 0) position.y = position.y + offset.y - rubber(offset.y, view.height);
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnLateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // Unscaled, so scrolling keeps its pace when game time is slowed or paused.
    const float dt = Time().unscaledDeltaTime;
    const Vector2 offset = OffsetToFit({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& vel = axis == 0 ? velocity_.x : velocity_.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                // Critically damped spring back to the edge over about `elasticity` seconds.
                const float target = p + off;
                // The floor of 0.01 keeps an elasticity of zero from dividing by zero.
                const float omega = 2.0f / std::max(elasticity, 0.01f);
                const float x = omega * dt;
                const float exp = 1.0f / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
                const float change = p - target;
                const float temp = (vel + omega * change) * dt;
                vel = (vel - omega * temp) * exp;
                p = target + (change + temp) * exp;
                // The spring only approaches its target, so the last half unit is closed by hand
                // and the motion ends.
                if (std::fabs(p - target) < 0.5f) p = target, vel = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // 0.25 leaves half after half a second.
                vel *= std::pow(decelerationRate, dt);
                // Decay alone would not reach zero for a long time, and the content would keep
                // creeping.
                if (std::fabs(vel) < 1) vel = 0;
                p += vel * dt;
            } else {
                vel = 0;
            }
        }
        // Inertia may have carried the content past an edge in this step, so it is fitted again
        // before the move.
        if (movementType == MovementType::Clamped) position += OffsetToFit(position - c->anchoredPosition);
        MoveContent(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Taken from the content, not the pointer, so a drag slowed by the rubber band also
        // releases slowly.
        const Vector2 instant = (c->anchoredPosition - previousPosition_) / dt;
        // Blending evens out jerky input: a frame of 0.02 s moves the velocity 20% of the way to
        // the latest reading.
        velocity_ = Vector2::Lerp(velocity_, instant, std::min(dt * 10, 1.0f));
    }
    previousPosition_ = c->anchoredPosition;
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::SetValue(int v) {
    // Compared after clamping: with three options and the last one chosen, SetValue(9) stays at 2
    // and raises no event.
    const int before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    // Empty options need their own case, because std::clamp must not be given an upper limit of
    // -1.
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    // The current index may have gained an option to show, as when the first ones are added.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Null when no option matches the value, which blanks the caption and hides its image.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.Get()) t->text = shown ? shown->text : std::string();
    if (Image* i = captionImage.Get()) {
        i->sprite = shown ? shown->image : nullptr;
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::OnDisable() {
    // The list hangs under the root canvas, not under this object, so it has to be removed
    // explicitly.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    Canvas* canvas = Canvas::RootOf(GetGameObject());
    RectTransform* self = GetComponent<RectTransform>();
    if (canvas == nullptr || self == nullptr) return;
    World& w = GetWorld();
    GameObject& root = canvas->GetGameObject();
    RectTransform* rootRect = root.GetComponent<RectTransform>();

    // A full-screen blocker closes the list on a touch outside it.
    GameObject& blocker = root.AddChild("Blocker");
    auto& brt = blocker.AddComponent<RectTransform>();
    brt.Stretch();
    auto& bimg = blocker.AddComponent<Image>();
    bimg.color = Color::Clear();
    auto& bbtn = blocker.AddComponent<Button>();
    bbtn.transition = Selectable::Transition::None;
    // The listeners run long after Show returns, so they hold a Ref and test it in case the
    // dropdown is gone by then.
    Ref<Dropdown> me(this);
    bbtn.onClick.AddListener([me] {
        if (me) me->Hide();
    });
    blocker_ = blocker;

    GameObject& list = root.AddChild("Dropdown List");
    auto& lrt = list.AddComponent<RectTransform>();
    const Rect r = self->rect();
    const float height = itemHeight * static_cast<float>(options.size());
    // The pivot at the top centre lets the list hang from the middle of the dropdown's lower edge.
    lrt.pivot = {0.5f, 1};
    lrt.sizeDelta = {r.width, height};
    const Vector2 below = self->LocalToWorld({r.center().x, r.yMin()});
    lrt.SetPosition(below);
    // Keep the list on screen: open upwards when it would leave the bottom.
    if (rootRect && lrt.WorldRect().yMin() < rootRect->WorldRect().yMin()) {
        lrt.pivot = {0.5f, 0};
        lrt.SetPosition(self->LocalToWorld({r.center().x, r.yMax()}));
    }
    list.AddComponent<Image>().color = Color::Rgba8(250, 250, 250);
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item = list.AddChild("Item " + std::to_string(i) + ": " + options[i].text);
        auto& irt = item.AddComponent<RectTransform>();
        // Anchored along the list's top edge and as wide as the list. Each item sits one
        // itemHeight lower than the one before: at height 40 the third is at -80.
        irt.anchorMin = {0, 1};
        irt.anchorMax = {1, 1};
        irt.pivot = {0.5f, 1};
        irt.sizeDelta = {0, itemHeight};
        irt.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        auto& bg = item.AddComponent<Image>();
        bg.color = static_cast<int>(i) == value_ ? Color::Rgba8(210, 225, 245) : Color::Rgba8(250, 250, 250);
        auto& button = item.AddComponent<Button>();
        // Captured by value, so each button keeps its own index after the loop moves on.
        const int index = static_cast<int>(i);
        button.onClick.AddListener([me, index] {
            if (!me) return;
            me->SetValue(index);
            me->Hide();
        });
        GameObject& label = item.AddChild("Item Label");
        auto& trt = label.AddComponent<RectTransform>();
        trt.Stretch();
        trt.SetOffsets({24, 0}, {-24, 0});
        auto& text = label.AddComponent<Text>();
        text.text = options[i].text;
        text.alignment = TextAnchor::MiddleLeft;
        text.color = Color::Rgba8(40, 40, 40);
        if (Text* caption = captionText.Get()) text.fontSize = caption->fontSize;
    }
    list_ = list;
    (void)w;
}

// Destroys what Show built and drops both references, so the next Show starts afresh. With no list
// open there is nothing to destroy, which lets OnDisable call it unconditionally.
void Dropdown::Hide() {
    World* w = GetGameObject().GetWorld();
    if (w == nullptr) return;
    if (GameObject* l = list_.Get()) w->Destroy(l);
    if (GameObject* b = blocker_.Get()) w->Destroy(b);
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace Engine
