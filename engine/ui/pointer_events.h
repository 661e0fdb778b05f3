// Pointer events. Every frame each touch is hit-tested from the topmost drawn raycast target;
// down, up, click, enter, exit, begin drag, drag, end drag and drop go to the handler
// interfaces below, on the hit object or its nearest ancestor that handles them. Each finger
// is its own pointer, so two fingers drag two things at once.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, y up
    Vector2 delta;
    Vector2 pressPosition;
    Ref<GameObject> pointerEnter;     // topmost object under the pointer
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the hit object at press time
    Ref<GameObject> pointerDrag;      // the object being dragged
    Ref<GameObject> pointerClick;     // the click handler under the press
    Ref<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    int clickCount = 0;
    double clickTime = 0;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// The first enabled component of `object` implementing H, or none.
template <class H>
H* FindHandler(const GameObject& object) {
    for (const auto& c : object.Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) return h;
    return nullptr;
}

// Calls `call` on every enabled component of `object` implementing H, in component order.
template <class H, class F>
bool ExecuteHandlers(GameObject* object, F&& call) {
    if (object == nullptr) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    return !targets.empty();
}

// The object itself or its nearest ancestor with an H handler.
template <class H>
GameObject* FindHandlerObject(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->Parent())
        if (FindHandler<H>(*o)) return o;
    return nullptr;
}

}  // namespace Engine
