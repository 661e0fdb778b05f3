/*
 * Turns touches into pointer events for UI objects and places the canvases before layout. OnInput
 * keeps one PointerEventData per finger in pointers_ and drives it through Press, Move and
 * Release. Each of these casts a ray first, updates what the finger is over, then calls handlers
 * on targets found at the press or under the finger now. What the press stores decides later
 * whether a lift is a click, a drop or the end of a drag.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// Calling this again returns the system already in the world, so pointers and selection are kept.
UISystem& UISystem::Install(World& world) {
    if (auto* existing = world.GetSystem<UISystem>()) return *existing;
    return world.AddSystem<UISystem>();
}

std::vector<RaycastHit> UISystem::RaycastAll(World& world, Vector2 screen) const {
    std::vector<RaycastHit> hits;
    WalkGraphics(world, [&](const UIVisit& v) {
        Graphic* g = v.graphic;
        // Alpha is not tested: a fully faded graphic still takes touches unless raycastTarget or a
        // group's blocksRaycasts turns them off.
        if (!g->raycastTarget || !v.blocksRaycasts) return;
        if (v.clip && !v.clip->Contains(screen)) return;
        const RectTransform* rt = g->rectTransform();
        if (rt == nullptr || !rt->ContainsWorldPoint(screen)) return;
        hits.push_back({Ref<GameObject>(&g->GetGameObject()), g});
    });
    std::reverse(hits.begin(), hits.end());  // drawn last is on top
    return hits;
}

// Only the topmost hit counts, so a graphic in front shields those behind it even if it handles no
// event. No hit gives an empty RaycastHit.
RaycastHit UISystem::Raycast(World& world, Vector2 screen) const {
    auto hits = RaycastAll(world, screen);
    return hits.empty() ? RaycastHit{} : hits.front();
}

void UISystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    // Stored before the handlers run, so a handler that asks for the selection sees the new
    // object. The old object hears of its loss before the new one is told.
    selected_ = object;
    ExecuteHandlers<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteHandlers<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Points into pointers_, whose entry OnInput erases when the finger lifts, so callers must not
// keep it.
const PointerEventData* UISystem::Pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

void UISystem::OnInput(World& world) {
    for (const Touch& t : world.input.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: {
                // A finger that begins again while still tracked never reported its end. Its old
                // press is released as cancelled, so handlers get their up and end of drag but no
                // click.
                if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) Release(world, it->second, true);
                PointerEventData& p = pointers_[t.fingerId];
                p = PointerEventData{};
                p.pointerId = t.fingerId;
                p.position = t.position;
                Press(world, p);
                break;
            }
            case TouchPhase::Moved: {
                auto it = pointers_.find(t.fingerId);
                if (it == pointers_.end()) break;
                // Must come before the position is overwritten: a move from (100, 50) to (110, 45)
                // gives a delta of (10, -5).
                it->second.delta = t.position - it->second.position;
                it->second.position = t.position;
                Move(world, it->second);
                break;
            }
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                auto it = pointers_.find(t.fingerId);
                if (it == pointers_.end()) break;
                it->second.delta = t.position - it->second.position;
                it->second.position = t.position;
                // Release works on the stored entry by reference, so the erase has to follow it.
                Release(world, it->second, t.phase == TouchPhase::Canceled);
                pointers_.erase(t.fingerId);
                break;
            }
        }
    }
}

// Example: going from C in A/B/C to D in A/D exits C, then B, and enters D; the shared A gets
// neither event. A null hit exits the whole chain.
void UISystem::UpdateEnter(PointerEventData& p, GameObject* hit) {
    GameObject* old = p.pointerEnter.Get();
    if (old == hit) return;
    // Exit from the old object up to (not including) the first ancestor shared with the new one.
    auto sharedWithNew = [hit](GameObject* o) {
        for (GameObject* n = hit; n != nullptr; n = n->Parent())
            if (n == o) return true;
        return false;
    };
    // Both lists are complete before any handler runs, since a handler may change the hierarchy
    // the loops climb.
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* o = old; o != nullptr && !sharedWithNew(o); o = o->Parent()) exits.emplace_back(o);
    auto sharedWithOld = [old](GameObject* o) {
        for (GameObject* n = old; n != nullptr; n = n->Parent())
            if (n == o) return true;
        return false;
    };
    for (GameObject* o = hit; o != nullptr && !sharedWithOld(o); o = o->Parent()) enters.emplace_back(o);
    p.pointerEnter = hit;
    for (auto& e : exits) ExecuteHandlers<IPointerExitHandler>(e.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    // `enters` was filled from the inside out; going backwards lets a parent hear of the pointer
    // before its child.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        ExecuteHandlers<IPointerEnterHandler>(it->Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void UISystem::Press(World& world, PointerEventData& p) {
    GameObject* hit = Raycast(world, p.position).object.Get();
    p.pointerCurrentRaycast = hit;
    UpdateEnter(p, hit);
    p.pressPosition = p.position;
    p.eligibleForClick = true;
    p.dragging = false;
    p.used = false;
    p.rawPointerPress = hit;
    p.clickTime = world.time.unscaledTime;

    // The down, click and drag targets are looked up separately, so one press can involve three
    // different objects.
    GameObject* downTarget = FindHandlerObject<IPointerDownHandler>(hit);
    GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(hit);
    // A press elsewhere takes the focus away before the new target may claim it.
    if (selected_ && selected_.Get() != downTarget) SetSelected(nullptr);
    if (downTarget) ExecuteHandlers<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // Without a down handler the click target stands as the pressed object, so it still gets its
    // pointer up.
    p.pointerPress = downTarget ? downTarget : clickTarget;
    p.pointerClick = clickTarget;
    // The drag target is chosen here once; later moves go to it even when the finger is over
    // something else.
    p.pointerDrag = FindHandlerObject<IDragHandler>(hit);
    if (GameObject* drag = p.pointerDrag.Get())
        ExecuteHandlers<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void UISystem::Move(World& world, PointerEventData& p) {
    GameObject* hit = Raycast(world, p.position).object.Get();
    p.pointerCurrentRaycast = hit;
    UpdateEnter(p, hit);
    GameObject* drag = p.pointerDrag.Get();
    if (drag == nullptr) return;
    // Measured from the press position rather than the last move, so many small moves add up to a
    // drag.
    if (!p.dragging && (p.position - p.pressPosition).Length() >= dragThreshold) {
        ExecuteHandlers<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // Dragging something else than what was pressed cancels the press and its click.
        if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
            ExecuteHandlers<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            // Cleared so that Release does not send a second pointer up to the same object.
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
        // An object that takes both drags and clicks keeps its click if the finger lifts over it
        // again.
        if (p.pointerClick.Get() != drag) p.eligibleForClick = false;
    }
    // The move that crosses the threshold sends OnDrag right after OnBeginDrag. The target is read
    // again because the handlers above may have changed it.
    if (p.dragging)
        if (GameObject* d = p.pointerDrag.Get()) ExecuteHandlers<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
}

// The order is pointer up, click, drop, end of drag, then the exits. A cancelled release skips
// click and drop but still sends the others, so no handler is left waiting for its end.
void UISystem::Release(World& world, PointerEventData& p, bool cancelled) {
    GameObject* hit = Raycast(world, p.position).object.Get();
    p.pointerCurrentRaycast = hit;
    if (GameObject* press = p.pointerPress.Get())
        ExecuteHandlers<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(hit);
    // The click target under the finger must be the one found at the press. Sliding off and back
    // still clicks, unless a drag on another object has cleared eligibleForClick.
    if (!cancelled && p.eligibleForClick && clickTarget != nullptr && clickTarget == p.pointerClick.Get()) {
        p.clickCount = 1;
        ExecuteHandlers<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (p.dragging) {
        if (!cancelled)
            if (GameObject* drop = FindHandlerObject<IDropHandler>(hit))
                ExecuteHandlers<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(p); });
        if (GameObject* d = p.pointerDrag.Get()) ExecuteHandlers<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    }
    // Reset only after the handlers, which can still read from the event that a drag was under
    // way.
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
    // A finger that lifts is no longer over anything.
    UpdateEnter(p, nullptr);
}

void UISystem::OnLayout(World& world) {
    // Roots take the current screen size first, so the layout rebuild works from this frame's
    // rectangles.
    for (Canvas* c : RootCanvasesInOrder(world)) c->UpdatePlacement();
    LayoutRebuilder::RebuildAll(world);
}

}  // namespace Engine
