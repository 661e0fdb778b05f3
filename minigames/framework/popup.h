// Popups of the scene template and their companions: the animated Popup (opening animation
// raises onDisplayEvent; the trigger "Off" plays the closing one, whose end raises onHideEvent
// and hides it), the initializer that sets the five template popups on the first frame, the
// black screen behind open popups, the error markers, a plain delay and the message popups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/template_initializer.h"

// Receivers of the popup animations' events; objects that play the popup animation without
// being popups carry a DirtyPopupFix so the events find someone.
class IPopupAnimationReceiver {
public:
    virtual ~IPopupAnimationReceiver() = default;
    virtual void LaunchDisplayEvent() = 0;
    virtual void LaunchHideEvent() {}
};

class BlackScreenManager;

namespace Orvik::Popups {

// The shared opening/closing animation of popups: scale and fade in, "Off" fades out.
std::shared_ptr<const Engine::AnimatorController> PopupAnimatorController();

class Popup : public Engine::Cloneable<Popup>, public IPopupAnimationReceiver {
public:
    bool mustBeDisplayedOnAwake = false;
    Engine::Ref<BlackScreenManager> blackScreenManager;
    Engine::EventList<> onDisplayEvent;
    Engine::EventList<> onHideEvent;

    virtual void Initialize();
    void DisplayPopup();
    void HidePopup();
    void LaunchHide();
    void LaunchDisplayEvent() override;
    void LaunchHideEvent() override;

private:
    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<Engine::GameObject> blackScreen_;
};

class PopupInitializer : public Engine::Cloneable<PopupInitializer> {
public:
    Engine::Ref<Popup> tutoPopup, winPopup, losePopup, lootPopup, passPopup;

protected:
    void OnStart() override;
};

}  // namespace Orvik::Popups

class BlackScreenManager : public Engine::Cloneable<BlackScreenManager> {
public:
    std::vector<Engine::Ref<Orvik::Popups::Popup>> popups;
    Engine::Ref<Engine::GameObject> blackScreen;
    void CheckBlackScreen();
};

class DirtyPopupFix : public Engine::Cloneable<DirtyPopupFix>, public IPopupAnimationReceiver {
public:
    void LaunchDisplayEvent() override {}
};

namespace Orvik::MiniGames {

class ErrorDisplayer : public Engine::Cloneable<ErrorDisplayer> {
public:
    Engine::Ref<Engine::GameObject> errorPanel;
    std::vector<Engine::Ref<Engine::GameObject>> errors;
    void ResetError();
    void DisplayError();
    int ErrorIndex() const { return errorIndex_; }

protected:
    void OnCreate() override { ResetError(); }

private:
    int errorIndex_ = 0;
};

}  // namespace Orvik::MiniGames

class Delay : public Engine::Cloneable<Delay> {
public:
    float delay = 0;
    Engine::EventList<> onDelayEndedEvent;
    void Init();
    bool IsRunning() const { return isInit_; }

protected:
    void OnUpdate() override;

private:
    bool isInit_ = false;
    double starTime_ = 0;
};

class InfoPopup : public Engine::Cloneable<InfoPopup>, public Rovanter::IInfoPopup {
public:
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Text> Description;
    void DisplayInfoPopup(const std::string& title, const std::string& description) override;
};

// A notice whose pictures come from the template common assets (the AR notices).
class ArPopup : public Engine::Cloneable<ArPopup> {
public:
    std::vector<ImageReference> ListOfImageReference;
    Engine::Ref<Engine::Text> PopupTitle;
    Engine::Ref<Engine::Text> PopupMessage;
    std::string CommonAssetJson;
    void Init(const std::string& title, const std::string& message);
    void SetReferences();
};

class ConfirmationPopup : public Engine::Cloneable<ConfirmationPopup> {
public:
    Engine::Ref<Engine::Button> ValidateButton;
    Engine::Ref<Engine::Button> CancelButton;
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Text> Message;  // rich text
    void SetTitleAndMessage(const std::string& title, const std::string& message);
    void DisplayPopup() { GetGameObject().SetActive(true); }
    void HidePopup() { GetGameObject().SetActive(false); }
};
