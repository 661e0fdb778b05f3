#include "minigames/framework/permission_dialog.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/factory.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace {

// A box given from the top-left corner of its parent (y down), placed in the parent's
// rectangle whose y goes up.
Engine::RectTransform& Place(Engine::GameObject& parent, std::string name, const PermissionDialogBox& box) {
    Engine::RectTransform& rect = Engine::UI::CreateRect(parent, std::move(name), {0, 1}, {0, 0}, {box.width, box.height});
    rect.pivot = {0, 1};
    rect.anchoredPosition = {box.x, -box.y};
    return rect;
}

}  // namespace

PermissionDialogLayout PermissionDialog::Layout(int screenWidth, int screenHeight) {
    PermissionDialogLayout l;
    l.kDialogWidth = screenWidth / 2;
    l.kDialogHeight = screenHeight / 4;
    const int w = l.kDialogWidth, h = l.kDialogHeight;
    l.window = {static_cast<float>((screenWidth - w) / 2), static_cast<float>((screenHeight - h) / 2), static_cast<float>(w), static_cast<float>(h)};
    l.message = {static_cast<float>(w / 2), static_cast<float>(h / 4), static_cast<float>(w / 2), static_cast<float>(h / 4)};
    l.noButton = {10, static_cast<float>(h - 30), 100, 20};
    l.yesButton = {static_cast<float>(w / 8) * 5.5f, static_cast<float>(h / 8) * 6.5f, static_cast<float>(w / 4), static_cast<float>(h / 8)};
    return l;
}

void PermissionDialog::SetTextContent(std::string yes, std::string no, std::string message, std::string label) {
    yesLabel = std::move(yes);
    noLabel = std::move(no);
    permissionMessage = std::move(message);
    windowLabel = std::move(label);
    Hide();  // shown again with the new words on the next frame
}

void PermissionDialog::Accept() {
    if (!windowOpen) return;
    GrantPermission();
    Close(true);
}

void PermissionDialog::Refuse() {
    if (windowOpen) Close(false);
}

void PermissionDialog::Close(bool accepted) {
    windowOpen = false;
    Hide();
    OnClosed.Invoke(accepted);
}

void PermissionDialog::OnUpdate() {
    Engine::World* world = Engine::World::Current();
    if (!windowOpen || !world) {
        Hide();
        return;
    }
    // A turned phone lays the window out again for the new shape.
    if (window_ && (shownWidth_ != world->screen.width || shownHeight_ != world->screen.height)) Hide();
    if (!window_) Show();
}

void PermissionDialog::OnDisable() { Hide(); }
void PermissionDialog::OnDestroy() { Hide(); }

void PermissionDialog::Show() {
    Engine::World* world = Engine::World::Current();
    Engine::Scene* scene = GetGameObject().GetScene();
    if (!world || !scene) return;
    shownWidth_ = world->screen.width;
    shownHeight_ = world->screen.height;
    const PermissionDialogLayout l = Layout(shownWidth_, shownHeight_);
    // A canvas of the screen's own pixels, above the scene's, so the layout's numbers are
    // pixels; its dimmed backdrop takes every touch while the window is open.
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(*scene, "PermissionDialog", {static_cast<float>(shownWidth_), static_cast<float>(shownHeight_)});
    canvas.sortingOrder = 1000;
    Engine::GameObject& root = canvas.GetGameObject();
    window_ = root;
    Engine::UI::AddImage(Engine::UI::CreateFill(root, "Backdrop"), Engine::Color::Rgba8(0, 0, 0, 140));
    Engine::RectTransform& windowRect = Place(root, "Window", l.window);
    Engine::UI::AddImage(windowRect, Engine::Color::Rgba8(240, 240, 240));
    Engine::GameObject& window = windowRect.GetGameObject();
    Engine::UI::AddText(Place(window, "Title", {0, 0, l.window.width, 40}), windowLabel, kButtonTextSize, Engine::TextAnchor::MiddleCenter);
    // The boxes are small for their words on a small screen: the words shrink to fit them
    // rather than spill over the buttons.
    Engine::UI::AddText(Place(window, "Message", l.message), permissionMessage, kButtonTextSize, Engine::TextAnchor::UpperLeft).bestFit = true;
    auto button = [&](const char* name, const std::string& label, const PermissionDialogBox& box, void (PermissionDialog::*action)()) {
        Engine::Button& b = Engine::UI::CreateButton(window, name, label, {0, 1}, {0, 0}, {box.width, box.height});
        auto& rect = *b.GetGameObject().GetComponent<Engine::RectTransform>();
        rect.pivot = {0, 1};
        rect.anchoredPosition = {box.x, -box.y};
        if (auto* text = b.GetGameObject().GetComponentInChildren<Engine::Text>()) {
            text->fontSize = kButtonTextSize;
            text->bestFit = true;
            text->minSize = 6;
        }
        b.onClick.AddListener([this, action] { (this->*action)(); });
    };
    button("No", noLabel, l.noButton, &PermissionDialog::Refuse);
    button("Yes", yesLabel, l.yesButton, &PermissionDialog::Accept);
}

void PermissionDialog::Hide() {
    if (Engine::GameObject* w = window_.Get()) {
        if (Engine::World* world = Engine::World::Current()) world->Destroy(w);
    }
    window_ = nullptr;
}

void PermissionMicrophoneDialog::GrantPermission() {
    Engine::Log::Info(std::string("[PermissionMicrophoneDialog] ") + kPermission + ": no permission to ask on the desktop");
}
