/*
 * Lays out a five-row keyboard and ties each button to the string it types. The builder turns a
 * table of strings into buttons, gives each a listener that hands its string to the caller's
 * callback, and records the pair in the component. The lookup later finds a button by that same
 * string.
 */
#include "minigames/puzzles/encode_answer/on_screen_keyboard.h"

#include <array>

#include "engine/ui/factory.h"
#include "minigames/framework/touch_feedback.h"

namespace Rovanter::EncodeAnswer {

// Compares whole strings byte for byte, so "É" does not find the "é" key; the first match wins.
Engine::Button* OnScreenKeyboard::KeyFor(const std::string& characters) const {
    for (const Key& k : keys)
        if (k.types == characters) return k.button.Get();
    return nullptr;
}

OnScreenKeyboard& BuildKeyboard(Engine::GameObject& parent, Engine::Vector2 size, const std::function<void(const std::string&)>& onKey) {
    using namespace Engine;
    // Across the screen's width, whatever the phone's shape: each key holds its share of a row.
    RectTransform& board = UI::CreateRect(parent, "Keyboard", {0.5f, 0}, {0, size.y / 2 + 20}, size);
    // With the anchors on both edges, sizeDelta.x is a difference from the parent's width: the
    // board is 40 units narrower than its parent, and size.x no longer counts. The height still
    // comes from size.y.
    board.anchorMin.x = 0;
    board.anchorMax.x = 1;
    board.sizeDelta.x = -40;
    UI::Rounded(UI::AddImage(board, Color::Rgba8(30, 34, 44, 235)), 40);
    auto& keyboard = board.GetGameObject().AddComponent<OnScreenKeyboard>();
    // The rows of a French phone keyboard; the last row's wide keys are space and backspace.
    const std::array<std::vector<std::string>, 5> rows{{
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
        {"a", "z", "e", "r", "t", "y", "u", "i", "o", "p"},
        {"q", "s", "d", "f", "g", "h", "j", "k", "l", "m"},
        {"w", "x", "c", "v", "b", "n", "'", "-", "é", "è"},
        {"à", "ç", "ù", "ê", " ", OnScreenKeyboard::kBackspace},
    }};
    const float gap = 10;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Anchors count upwards from the bottom, so row 0 takes 0.8 to 1 and row 4 takes 0 to 0.2.
        // The 5 has to match the number of rows.
        const float y1 = 1 - static_cast<float>(r) / 5, y0 = 1 - static_cast<float>(r + 1) / 5;
        float column = 0;  // in key widths, ten to a row
        for (const std::string& key : rows[r]) {
            const bool space = key == " ", erase = key == OnScreenKeyboard::kBackspace;
            // The spans of a row must add up to 10: in the last row four letters, space and erase
            // give 4 + 4 + 2, which puts erase between 0.8 and 1 of the width.
            const float span = space ? 4.f : erase ? 2.f : 1.f;
            const std::string label = space ? "espace" : erase ? "\xE2\x8C\xAB" : key;
            Button& b = UI::CreateButton(board.GetGameObject(), "Key " + label, label, {0.5f, 0.5f}, {0, 0}, {10, 10},
                                         erase ? Color::Rgba8(120, 130, 150) : Color::Rgba8(236, 238, 244),
                                         erase ? Color::White() : Color::Rgba8(30, 34, 44));
            auto* rt = b.GetComponent<RectTransform>();
            rt->SetAnchors({column / 10, y0}, {(column + span) / 10, y1});
            // Each key is 10 units smaller than its share both ways, which leaves 10 between
            // neighbours.
            rt->sizeDelta = {-gap, -gap};
            rt->anchoredPosition = {0, 0};
            UI::Rounded(*b.GetComponent<Image>(), 18);
            if (auto* t = b.GetGameObject().GetComponentInChildren<Text>()) t->fontSize = space ? 44 : 60;
            // The callback and the string are copied, as the listener outlives this function's
            // table. The button's object is tested before its feedback plays; the key is reported
            // either way.
            b.onClick.AddConfiguredListener([onKey, key, o = Ref<GameObject>(b.GetGameObject())] {
                if (o) Orvik::MiniGames::FeedbackOf(*o).Pop();
                onKey(key);
            });
            keyboard.keys.push_back({key, b});
            column += span;
        }
    }
    return keyboard;
}

}  // namespace Rovanter::EncodeAnswer
