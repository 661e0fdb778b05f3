// The box a game shows a count in (stones left, targets, score, lives): a rounded panel with a
// small caption over a big value. Returns the value's text, which the game keeps up to date.
#pragma once

#include "engine/ui/factory.h"

namespace Orvik::MiniGames {

struct CountBoxLook {
    Engine::Color panel = Engine::Color::Rgba8(20, 34, 44, 200);
    Engine::Color caption = Engine::Color::Rgba8(250, 214, 140);
    Engine::Color value = Engine::Color::Rgba8(250, 244, 230);
    Engine::Vector2 size{330, 150};
};

inline Engine::Text& CountBox(Engine::GameObject& parent, const char* name, Engine::Vector2 anchor, Engine::Vector2 at,
                              const char* caption, const CountBoxLook& look = {}) {
    using namespace Engine;
    RectTransform& box = UI::CreateRect(parent, name, anchor, at, look.size);
    UI::Rounded(UI::AddImage(box, look.panel), 40).raycastTarget = false;
    RectTransform& cap = UI::CreateRect(box.GetGameObject(), "Caption", {0.5f, 1}, {0, -34}, {look.size.x - 20, 50});
    UI::AddText(cap, caption, 34, TextAnchor::MiddleCenter, look.caption);
    RectTransform& value = UI::CreateRect(box.GetGameObject(), "Value", {0.5f, 0}, {0, 52}, {look.size.x - 20, 90});
    Text& text = UI::AddText(value, "0", 70, TextAnchor::MiddleCenter, look.value);
    text.fontStyle = FontStyle::Bold;
    return text;
}

}  // namespace Orvik::MiniGames
