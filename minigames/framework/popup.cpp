/*
 * Shows and hides popups, fills in their texts and pictures, and keeps the black screen on while a
 * listed popup is active. An animated popup closes in two steps: LaunchHide fires the "Off"
 * trigger, then the event at the end of the closing clip comes back through Notify to
 * LaunchHideEvent, which raises onHideEvent before deactivating the object. Initialize puts a
 * popup in its starting state. The error markers and the delay work apart from this, one stepped
 * by DisplayError, the other by the frame update.
 */
#include "minigames/framework/popup.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace Orvik::Popups {
namespace {
// The receiver interface is not a component type, hence the cast. The first receiver found takes
// the event; a second one on the same object hears nothing.
void Notify(Engine::GameObject& o, bool display) {
    for (const auto& c : o.Components())
        if (auto* r = dynamic_cast<IPopupAnimationReceiver*>(c.get())) {
            if (display) r->LaunchDisplayEvent();
            else r->LaunchHideEvent();
            return;
        }
}
}  // namespace

std::shared_ptr<const Engine::AnimatorController> PopupAnimatorController() {
    using namespace Engine;
    // Built on the first call and then shared by all popups, so it is handed out as const.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto open = std::make_shared<AnimationClip>();
        open->name = "PopupOpen";
        open->tracks.push_back({"", AnimatedProperty::CanvasGroupAlpha, {{0, 0}, {0.2f, 1}}});
        open->tracks.push_back({"Window", AnimatedProperty::Scale, {{0, 0.85f}, {0.16f, 1.03f}, {0.25f, 1}}, Easing::EaseInOut});
        // The event sits on the last scale key, so onDisplayEvent is raised once the window has
        // swelled to 1.03 and settled back to 1.
        open->events.push_back({0.25f, [](GameObject& o) { Notify(o, true); }});
        auto close = std::make_shared<AnimationClip>();
        close->name = "PopupClose";
        close->tracks.push_back({"", AnimatedProperty::CanvasGroupAlpha, {{0, 1}, {0.18f, 0}}});
        close->tracks.push_back({"Window", AnimatedProperty::Scale, {{0, 1}, {0.18f, 0.9f}}, Easing::EaseInOut});
        close->events.push_back({0.18f, [](GameObject& o) { Notify(o, false); }});
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"Off", AnimatorParameter::Type::Trigger}};
        c->states = {{"Open", open}, {"Shown", nullptr}, {"Close", close}, {"Closed", nullptr}};
        c->defaultState = "Open";
        // "Off" is accepted from Open as well as from Shown, so a popup can be closed before its
        // opening has finished.
        c->transitions = {{"Open", "Shown", {}, true, 1},
                          {"Open", "Close", {{AnimatorCondition::Kind::Trigger, "Off"}}},
                          {"Shown", "Close", {{AnimatorCondition::Kind::Trigger, "Off"}}},
                          {"Close", "Closed", {}, true, 1}};
        return c;
    }();
    return controller;
}

void Popup::Initialize() {
    animator_ = GetComponent<Engine::Animator>();
    if (mustBeDisplayedOnAwake) DisplayPopup();
    else HidePopup();
}

void Popup::DisplayPopup() {
    GetGameObject().SetActive(true);
    if (BlackScreenManager* m = blackScreenManager.Get()) m->CheckBlackScreen();
}

// Called directly, this closes at once and raises no onHideEvent; LaunchHide is the way that does.
// The black screen is checked last because it reads the active flags.
void Popup::HidePopup() {
    GetGameObject().SetActive(false);
    if (BlackScreenManager* m = blackScreenManager.Get()) m->CheckBlackScreen();
}

void Popup::LaunchHide() {
    if (Engine::Animator* a = animator_ ? animator_.Get() : GetComponent<Engine::Animator>()) a->SetTrigger("Off");
    else LaunchHideEvent();  // a popup without animation closes at once
}

void Popup::LaunchDisplayEvent() { onDisplayEvent.Invoke(); }

void Popup::LaunchHideEvent() {
    // Listeners run while the popup is still active. One that displays another listed popup keeps
    // the black screen on throughout, since the check in HidePopup then finds the new one active.
    onHideEvent.Invoke();
    HidePopup();
}

void PopupInitializer::OnStart() {
    for (auto* p : {tutoPopup.Get(), winPopup.Get(), losePopup.Get(), lootPopup.Get(), passPopup.Get()})
        if (p != nullptr) p->Initialize();
}

}  // namespace Orvik::Popups

void BlackScreenManager::CheckBlackScreen() {
    Engine::GameObject* screen = blackScreen.Get();
    if (screen == nullptr) return;
    bool any = false;
    for (const auto& p : popups)
        if (p && p->GetGameObject().ActiveSelf()) any = true;
    screen->SetActive(any);
}

namespace Orvik::MiniGames {

void ErrorDisplayer::ResetError() {
    errorIndex_ = 0;
    for (auto& e : errors)
        if (e) e->SetActive(false);
}

void ErrorDisplayer::DisplayError() {
    // Errors past the last marker change nothing: with five markers the sixth call returns here.
    // An empty reference in the list still uses up its step.
    if (errorIndex_ >= static_cast<int>(errors.size())) return;
    if (Engine::GameObject* marker = errors[static_cast<size_t>(errorIndex_)].Get()) marker->SetActive(true);
    ++errorIndex_;
}

}  // namespace Orvik::MiniGames

void Delay::Init() {
    starTime_ = Time().time;
    isInit_ = true;
}

void Delay::OnUpdate() {
    if (isInit_ && Time().time > starTime_ + delay) {
        // Cleared before the event so that a listener may call Init to start the delay again.
        isInit_ = false;
        onDelayEndedEvent.Invoke();
    }
}

void InfoPopup::DisplayInfoPopup(const std::string& title, const std::string& description) {
    if (Engine::Text* t = Title.Get()) t->text = title;
    if (Engine::Text* d = Description.Get()) d->text = description;
    GetGameObject().SetActive(true);
}

void ConfirmationPopup::SetTitleAndMessage(const std::string& title, const std::string& message) {
    if (Engine::Text* t = Title.Get()) t->text = title;
    if (Engine::Text* m = Message.Get()) m->text = message;
}

void ArPopup::Init(const std::string& title, const std::string& message) {
    if (Engine::Text* t = PopupTitle.Get()) t->text = title;
    if (Engine::Text* m = PopupMessage.Get()) m->text = message;
    TemplateSource* source = TemplateSource::Current();
    const Rovanter::CommonAssetList* assets = source ? source->TemplateCommonAssets() : nullptr;
    if (assets == nullptr) return;
    for (auto& ref : ListOfImageReference) {
        const Rovanter::CommonAsset* asset = assets->Item(ref.Key);
        if (asset == nullptr) continue;
        if (asset->assetType != Rovanter::AssetType::Texture || !asset->asset.texture) {
            Engine::Log::Error("The asset: " + ref.Key + " is not an image");
            continue;
        }
        const auto& texture = asset->asset.texture;
        if (Engine::Image* image = ref.Image.Get())
            image->sprite = Engine::Sprite::Create(
                texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, {0.5f, 0.5f});
    }
}

void ArPopup::SetReferences() {
    ListOfImageReference.clear();
    // CommonAssetJson holds just the value of "values", so it is wrapped into an object before
    // parsing. If parsing fails the list stays empty, having been cleared above.
    auto list = Rovanter::CommonAssetList::CreateFromJSON("{\"values\":" + CommonAssetJson + "}");
    if (!list) return;
    // The sprite's name serves as the asset key; images whose sprite name is not in the list are
    // left out.
    for (auto* image : GetGameObject().GetComponentsInChildren<Engine::Image>(true))
        if (image->sprite && !image->sprite->name.empty() && list->Item(image->sprite->name)) ListOfImageReference.emplace_back(*image);
}
