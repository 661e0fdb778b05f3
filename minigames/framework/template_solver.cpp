#include "minigames/framework/template_solver.h"

#include "engine/core/log.h"

namespace Rovanter {
namespace {
// Long enough for the popup's opening animation to end, as a player waits before touching it.
constexpr float kPopupSettle = 0.4f;
constexpr float kPopupTimeout = 3;

bool TapWhenShown(Engine::Harness& h, const Engine::Ref<Orvik::Popups::Popup>& popup, const Engine::Ref<Engine::Button>& button) {
    if (!h.Until([&] { return IsShown(popup); }, kPopupTimeout)) return false;
    h.Seconds(kPopupSettle);
    return button && h.Tap(button->GetGameObject());
}
bool Missed(const char* what) {
    Engine::Log::Warning(std::string("[Solver] ") + what);
    return false;
}
}  // namespace

bool IsShown(const Engine::Ref<Orvik::Popups::Popup>& popup) { return popup && popup->GetGameObject().ActiveSelf(); }

bool PlayThroughTemplate(Engine::Harness& h, const std::function<bool(Engine::Harness&)>& playGame, bool winPopup) {
    h.Frames(1);  // the popups set themselves up on the scene's first frame
    const Orvik::MiniGames::SceneTemplateRefs* found = Orvik::MiniGames::FindSceneTemplate(h.world());
    if (found == nullptr) return Missed("the scene has no template");
    const Orvik::MiniGames::SceneTemplateRefs refs = *found;  // the component may go with the scene
    // Read before the game is played: a story scene may be left while its solver still reads it.
    const bool hasLoading = static_cast<bool>(refs.loading);
    if (refs.tutorialPopup && refs.tutorialPopup->mustBeDisplayedOnAwake) {
        if (!TapWhenShown(h, refs.tutorialPopup, refs.play)) return Missed("no tutorial popup to close");
        if (!h.Until([&] { return !IsShown(refs.tutorialPopup); }, kPopupTimeout)) return Missed("the tutorial popup stays open");
    }
    if (!playGame(h)) return Missed("the game's solver gave up");
    if (winPopup) {
        if (!h.Until([&] { return IsShown(refs.winPopup); }, kPopupTimeout)) return Missed("no win popup");
        h.Seconds(kPopupSettle);
        h.Snapshot("won");
        if (!refs.winContinue || !h.Tap(refs.winContinue->GetGameObject())) return Missed("no continue button on the win popup");
    }
    // Going on lists the scene's rewards, when it has any; closing that list leaves the scene:
    // the loading panel shows, or the flow has already replaced the scene (the panel is gone).
    auto left = [&] { return hasLoading && (!refs.loading || refs.loading->ActiveSelf()); };
    if (!h.Until([&] { return IsShown(refs.lootPopup) || left(); }, kPopupTimeout)) return Missed("neither a loot popup nor the way on");
    if (IsShown(refs.lootPopup)) {
        h.Seconds(kPopupSettle);
        h.Snapshot("loot");
        if (!refs.lootContinue || !h.Tap(refs.lootContinue->GetGameObject())) return Missed("no continue button on the loot popup");
    }
    if (!h.Until(left, kPopupTimeout)) return Missed("the scene is not left");
    return true;
}

}  // namespace Rovanter
