// The window that explains why a scene needs a device before the device is asked for: a
// modal window in the middle of the screen (half its width, a quarter of its height) with a
// title, the explanation, a small refusal button low on the left and a larger acceptance button
// low on the right. Either button closes the window; acceptance first calls GrantPermission.
// All four texts are empty until SetTextContent.
//
// The layout follows the screen in pixels, the window's sizes and the places inside it taken
// with integer divisions (a 1001-pixel screen makes a 500-pixel window), as Layout reports.
//
// On the desktop there is no permission system: PermissionMicrophoneDialog's GrantPermission
// only logs that the microphone needs no permission here; the game opens the microphone itself
// once the window is closed.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}

struct PermissionDialogBox {
    float x = 0, y = 0, width = 0, height = 0;  // from the top-left corner, y down
    bool operator==(const PermissionDialogBox&) const = default;
};

struct PermissionDialogLayout {
    int kDialogWidth = 0, kDialogHeight = 0;
    PermissionDialogBox window;  // on the screen
    // Inside the window, from its top-left corner.
    PermissionDialogBox message, noButton, yesButton;
};

class PermissionDialog : public Engine::Cloneable<PermissionDialog> {
public:
    static constexpr int kButtonTextSize = 30;

    bool windowOpen = true;
    std::string yesLabel, noLabel, permissionMessage, windowLabel;
    // Raised once the window closed, with whether the player accepted.
    Engine::EventList<bool> OnClosed;

    static PermissionDialogLayout Layout(int screenWidth, int screenHeight);

    void SetTextContent(std::string yes, std::string no, std::string message, std::string label);
    virtual void GrantPermission() {}

    // What the two buttons do.
    void Accept();
    void Refuse();

    // The window's object while it is shown (named "PermissionDialog"; buttons "Yes" and "No").
    Engine::GameObject* Window() const { return window_.Get(); }

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();
    void Close(bool accepted);
    Engine::Ref<Engine::GameObject> window_;
    int shownWidth_ = 0, shownHeight_ = 0;
};

class PermissionMicrophoneDialog : public Engine::Cloneable<PermissionMicrophoneDialog, PermissionDialog> {
public:
    static constexpr const char* kPermission = "android.permission.RECORD_AUDIO";
    void GrantPermission() override;
};
