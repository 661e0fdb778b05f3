// What the three AR scenes share on screen, built in code: the camera picture filling the
// screen, a layer over it for content on the target (with the target's handler), the hint with
// its viewfinder while no target is seen, the preview banner, and the panel that says the
// camera failed, whose button opens the template's pass popup.
#pragma once

#include <string>

#include "engine/ui/widgets.h"
#include "minigames/framework/ar_session.h"
#include "minigames/framework/my_image_tracker.h"
#include "minigames/framework/scene_template.h"

namespace Orvik::AR {

struct ArView {
    Engine::Ref<ArSession> session;
    Engine::Ref<Engine::RawImage> camera;
    // Fills the camera picture, in its local space: content on the target goes below it.
    Engine::Ref<Engine::GameObject> targetLayer;
    Engine::Ref<MyImageTracker> tracker;
    Engine::Ref<Engine::Text> hintText;
    Engine::Ref<Engine::Button> failurePass;
};

// `hint` is what the player is asked to point the camera at.
ArView BuildArView(Engine::GameObject& root, const std::string& hint);
// The failure panel's button opens the pass popup; call once the template is built.
void ConnectArView(const ArView& view, const Orvik::MiniGames::SceneTemplate& tmpl);
// A poster drawn in code, shown on the preview when the scene's record brings no target picture.
Engine::TexturePtr DrawnTargetPicture();

}  // namespace Orvik::AR
