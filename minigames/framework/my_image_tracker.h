// One image target's handler in an AR scene: what exists only while the camera sees the
// target. Found activates `ObjectToActivate` (and, with `DeactivateRendererInChildren`, turns on
// every graphic below the tracker's object); lost deactivates them again; found again shows them
// again, each keeping its own state (a video under the target goes on where it was).
//
// Content follows the target while it is seen: `onTarget` pictures are laid on the printed
// picture in perspective; `standing` rectangles stand upright on it (their bottom centre at
// `footing` on the picture, their height `standingHeight` times the picture's height as seen),
// facing the player the way a flat character turned to the camera does. Both must be children
// of the session's camera picture, whose local space the session reports targets in.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/warped_image.h"
#include "minigames/framework/ar_session.h"

namespace Orvik::AR {

class MyImageTracker : public Engine::Cloneable<MyImageTracker> {
public:
    std::vector<Engine::Ref<Engine::GameObject>> ObjectToActivate;
    bool DeactivateRendererInChildren = false;

    Engine::Ref<ArSession> session;
    int target = 0;  // the session's target this handler follows
    std::vector<Engine::Ref<Engine::WarpedImage>> onTarget;
    std::vector<Engine::Ref<Engine::RectTransform>> standing;
    Engine::Vector2 footing{0.5f, 0.8f};  // on the picture, 0..1 from its top-left corner
    float standingHeight = 1.2f;
    // The standing content never shrinks below this scale, so that its words stay readable
    // on a target seen from afar.
    float minimumScale = 0.35f;
    // Nor grows past this one on a target held close (a label stays a label).
    float maximumScale = 100.0f;

    // The target handler's own events, raised after the objects were shown or hidden.
    Engine::EventList<> OnTargetFound, OnTargetLost;

    void TrackingFound();
    void TrackingLost();
    bool IsTracked() const { return tracked_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void SetRenderers(bool enabled);
    void Follow();
    Engine::ListenerId found_ = 0, lost_ = 0;
    bool tracked_ = false;
};

}  // namespace Orvik::AR
