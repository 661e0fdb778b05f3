/*
 * Ties scene objects to one image target of the AR session. While enabled, it listens to the
 * session's found and lost events, which switch the objects or their graphics on and off and are
 * passed on as its own events. Between the two, each late update places the content from the
 * target's current view: flat pictures are warped to its corners, standing ones are only moved and
 * scaled.
 */
#include "minigames/framework/my_image_tracker.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace Orvik::AR {

void MyImageTracker::OnEnable() {
    ArSession* s = session.Get();
    if (s == nullptr) return;
    // The session reports each target by number, so other targets are filtered out here. The
    // returned id is kept because OnDisable needs it to remove this listener, whose lambda holds a
    // raw this.
    found_ = s->onTargetFound.AddListener([this](int t) {
        if (t == target) TrackingFound();
    });
    lost_ = s->onTargetLost.AddListener([this](int t) {
        if (t == target) TrackingLost();
    });
    // A target already in view when the handler comes (a preview, a handler enabled late).
    if (s->Target(target).found && !tracked_) TrackingFound();
}

void MyImageTracker::OnDisable() {
    if (ArSession* s = session.Get()) {
        s->onTargetFound.RemoveListener(found_);
        s->onTargetLost.RemoveListener(lost_);
    }
    found_ = lost_ = 0;
}

void MyImageTracker::TrackingFound() {
    tracked_ = true;
    Follow();  // in place before the first frame it is drawn
    for (const auto& object : ObjectToActivate)
        if (Engine::GameObject* o = object.Get()) o->SetActive(true);
    if (DeactivateRendererInChildren) SetRenderers(true);
    OnTargetFound.Invoke();
}

void MyImageTracker::TrackingLost() {
    tracked_ = false;
    for (const auto& object : ObjectToActivate)
        if (Engine::GameObject* o = object.Get()) o->SetActive(false);
    if (DeactivateRendererInChildren) SetRenderers(false);
    OnTargetLost.Invoke();
}

// Visits the descendants but not this object itself, and switches only their graphics, so the
// objects stay active and their other components keep running.
void MyImageTracker::SetRenderers(bool enabled) {
    std::function<void(Engine::GameObject&)> walk = [&](Engine::GameObject& o) {
        for (const auto& c : o.Components())
            if (auto* g = dynamic_cast<Engine::Graphic*>(c.get())) g->SetEnabled(enabled);
        for (size_t i = 0; i < o.Children().size(); ++i) walk(*o.Children()[i]);
    };
    for (size_t i = 0; i < GetGameObject().Children().size(); ++i) walk(*GetGameObject().Children()[i]);
}

void MyImageTracker::OnLateUpdate() {
    // While the target is out of view nothing is moved, so the content keeps its last place.
    if (tracked_) Follow();
}

void MyImageTracker::Follow() {
    const ArSession* s = session.Get();
    if (s == nullptr) return;
    const ArTargetView& view = s->Target(target);
    for (const auto& picture : onTarget)
        if (Engine::WarpedImage* w = picture.Get()) w->SetCornersInParent(view.corners);
    for (const auto& rect : standing) {
        Engine::RectTransform* rt = rect.Get();
        if (rt == nullptr) continue;
        // Anchored at the parent's origin, feet at the pivot: the local position is the point.
        Engine::Vector2 parentPivot{0.5f, 0.5f};
        if (const Engine::RectTransform* parent = rt->ParentRect()) parentPivot = parent->pivot;
        // With both anchors on the parent's pivot, anchoredPosition counts from the parent's
        // origin and the view's point can be used unchanged.
        rt->anchorMin = rt->anchorMax = parentPivot;
        rt->pivot = {0.5f, 0};
        rt->anchoredPosition = view.At(footing.x, footing.y);
        // A height below 1 counts as 1, which keeps the division below from reaching zero.
        const float own = std::max(rt->sizeDelta.y, 1.0f);
        // A seen height of 300, a standingHeight of 1.5 and an own height of 900 give 450 / 900 =
        // 0.5 before the limits. std::clamp requires its lower bound not to exceed the upper, so a
        // maximumScale below minimumScale is raised to it.
        const float scale = std::clamp(view.SeenHeight() * standingHeight / own, minimumScale, std::max(minimumScale, maximumScale));
        rt->localScale = {scale, scale, 1};
    }
}

}  // namespace Orvik::AR
