/*
 * Builds the menu's widgets under a given parent: buttons, labels, medals, sliders and dimmed
 * modal windows in a common look. The info and confirmation popups are assembled from BuildModal
 * and the smaller helpers, then a component on the modal's root receives references to the parts.
 * A modal starts inactive, and showing it means activating its root. Parts hung on a window's top
 * edge use negative y to go down.
 */
#include "app/menu/menu_look.h"

#include <algorithm>
#include <cmath>

#include "engine/render/shapes.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::MenuLook {
using namespace Engine;

namespace {
void PressedLook(Button& b) {
    b.colors.pressedColor = Color::Rgba8(180, 180, 180);
    b.colors.highlightedColor = Color::Rgba8(248, 248, 248);
    b.colors.disabledColor = Color::Rgba8(210, 210, 210, 110);
}
}  // namespace

Button& PillButton(GameObject& parent, const std::string& name, std::string label, Vector2 anchor, Vector2 position, Vector2 size,
                   Color color, int fontSize) {
    Button& b = UI::CreateButton(parent, name, std::move(label), anchor, position, size, color);
    // Half the height gives fully round ends, up to a limit of 48: a button 80 high gets 40, one
    // 140 high gets 48 and keeps straight sides.
    UI::Rounded(*b.GetComponent<Image>(), static_cast<int>(std::min(size.y / 2, 48.0f)));
    PressedLook(b);
    Text* text = b.GetGameObject().Find("Text")->GetComponent<Text>();
    text->fontSize = fontSize;
    text->fontStyle = FontStyle::Bold;
    return b;
}

Button& RoundButton(GameObject& parent, const std::string& name, std::string glyph, Vector2 anchor, Vector2 position, float diameter,
                    Color color, int fontSize) {
    Button& b = UI::CreateButton(parent, name, std::move(glyph), anchor, position, {diameter, diameter}, color);
    b.GetComponent<Image>()->sprite = Shapes::Disc(static_cast<int>(diameter));
    PressedLook(b);
    Text* text = b.GetGameObject().Find("Text")->GetComponent<Text>();
    text->fontSize = fontSize;
    text->fontStyle = FontStyle::Bold;
    return b;
}

Text& Label(GameObject& parent, const std::string& name, std::string text, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
            Color color, TextAnchor alignment, bool bold) {
    Text& t = UI::AddText(UI::CreateRect(parent, name, anchor, position, size), std::move(text), fontSize, alignment, color);
    if (bold) t.fontStyle = FontStyle::Bold;
    return t;
}

// A cream disc with a coloured one inside, inset by 7.5 % on each side, which leaves 85 %: a
// diameter of 200 gives an inset of 15, an inner disc of 170 and a glyph of size 100. Neither disc
// takes touches.
void Medal(GameObject& parent, const std::string& glyph, Vector2 anchor, Vector2 position, float diameter, Color color) {
    RectTransform& emblem = UI::CreateRect(parent, "Emblem", anchor, position, {diameter, diameter});
    UI::AddImage(emblem, kCream, Shapes::Disc(static_cast<int>(diameter))).raycastTarget = false;
    RectTransform& disc = UI::CreateFill(emblem.GetGameObject(), "Medal", diameter * 0.075f);
    UI::AddImage(disc, color, Shapes::Disc(static_cast<int>(diameter * 0.85f))).raycastTarget = false;
    Text& mark = UI::AddText(UI::CreateFill(disc.GetGameObject(), "Glyph"), glyph, static_cast<int>(diameter * 0.5f),
                             TextAnchor::MiddleCenter, Color::White());
    mark.fontStyle = FontStyle::Bold;
}

Modal BuildModal(GameObject& parent, const std::string& name, Vector2 windowSize) {
    RectTransform& rt = UI::CreateFill(parent, name);
    // The dimmed screen also keeps touches from reaching what is under the popup.
    UI::AddImage(rt, Color::Rgba8(10, 16, 22, 185));
    RectTransform& w = UI::CreateRect(rt.GetGameObject(), "Window", {0.5f, 0.5f}, {0, 0}, windowSize);
    UI::Rounded(UI::AddImage(w, kCream), 56);
    // Hides the window along with the dimmed screen, as it is a child. Callers can go on adding
    // parts while it is inactive.
    rt.GetGameObject().SetActive(false);
    return {&rt.GetGameObject(), &w.GetGameObject()};
}

// Sizes the window to its text. With chrome 500 and maxHeight 1100 there is room for 600: a text
// 241.3 high wants 250 and gives a window of 750, unless minHeight is larger; one that wants 700
// is held to 600, shrinks its font and gives 1100.
void FitWindowToText::Fit() {
    Text* t = text.Get();
    RectTransform* w = window.Get();
    // Measures again only when the text has changed. done_ lets the first run through even if the
    // text is empty and so equals the initial fitted_.
    if (t == nullptr || w == nullptr || (done_ && fitted_ == t->text)) return;
    fitted_ = t->text;
    done_ = true;
    RectTransform* rt = t->GetComponent<RectTransform>();
    // Best fit is off while measuring, so that the height is that of the full font size.
    t->bestFit = false;
    const float wanted = std::ceil(t->PreferredSize().y) + 8;
    const float room = maxHeight - chrome;
    t->bestFit = wanted > room;
    const float height = std::min(wanted, room);
    rt->sizeDelta.y = height;
    w->sizeDelta.y = std::clamp(chrome + height, minHeight, maxHeight);
}

::InfoPopup& BuildInfoPopup(GameObject& parent, const std::string& name) {
    Modal m = BuildModal(parent, name, {1240, 1120});
    Medal(*m.window, "i", {0.5f, 1}, {0, 0}, 200, kTealLight);
    Text& title = Label(*m.window, "Title", "", {0.5f, 1}, {0, -190}, {1100, 120}, 76, kInk, TextAnchor::MiddleCenter, true);
    title.bestFit = true;
    title.minSize = 48;
    RectTransform& line = UI::CreateRect(*m.window, "Underline", {0.5f, 1}, {0, -262}, {220, 10});
    UI::Rounded(UI::AddImage(line, kAccent), 5).raycastTarget = false;
    Text& description = Label(*m.window, "Description", "", {0.5f, 1}, {0, -310}, {1060, 200}, 50, kInkSoft,
                              TextAnchor::UpperCenter);
    // Pivoted at its top, the text keeps its place under the underline and grows downwards when
    // Fit changes its height.
    description.GetComponent<RectTransform>()->pivot = {0.5f, 1};
    // The floor for the shrinking that Fit turns on for long texts; what still doesn't fit is
    // clipped.
    description.minSize = 34;
    description.clipVertical = true;
    m.root->AddComponentWith<FitWindowToText>([&](FitWindowToText& f) {
        f.text = description;
        f.window = m.window->GetComponent<RectTransform>();
    });
    Button& ok = Orvik::Utility::FollowInterfaceText(PillButton(*m.window, "OkButton", "", {0.5f, 0}, {0, 120}, {480, 140}, kAccent), "ok", "OK");
    GameObject* root = m.root;
    ok.onClick.AddConfiguredListener([popup = Ref<GameObject>(root)] {
        if (GameObject* o = popup.Get()) o->SetActive(false);
    });
    return root->AddComponentWith<::InfoPopup>([&](::InfoPopup& p) {
        p.Title = title;
        p.Description = description;
    });
}

::ConfirmationPopup& BuildConfirmationPopup(GameObject& parent, const std::string& name, std::string validateLabel,
                                            std::string cancelLabel, Color validateColor) {
    Modal m = BuildModal(parent, name, {1200, 820});
    Medal(*m.window, "!", {0.5f, 1}, {0, 0}, 200, validateColor);
    Text& title = Label(*m.window, "Title", "", {0.5f, 1}, {0, -190}, {1100, 120}, 76, kInk, TextAnchor::MiddleCenter, true);
    // The y is that of the middle: the top at -290, less half the height of 220.
    Text& message = Label(*m.window, "Message", "", {0.5f, 1}, {0, -290 - 110}, {1040, 220}, 54, kInkSoft);
    // Neither button gets a listener here; the caller adds them, as BuildInSceneMenu does on each
    // press of its return tile. At 270 either side of the middle and 480 wide, they leave a gap of
    // 60.
    Button& validate = PillButton(*m.window, "ValidateButton", std::move(validateLabel), {0.5f, 0}, {-270, 120}, {480, 140}, validateColor);
    Button& cancel = PillButton(*m.window, "CancelButton", std::move(cancelLabel), {0.5f, 0}, {270, 120}, {480, 140}, kNeutral);
    return m.root->AddComponentWith<::ConfirmationPopup>([&](::ConfirmationPopup& p) {
        p.ValidateButton = validate;
        p.CancelButton = cancel;
        p.Title = title;
        p.Message = message;
    });
}

Slider& BuildSlider(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size, bool handle) {
    RectTransform& root = UI::CreateRect(parent, name, anchor, position, size);
    const int radius = static_cast<int>(size.y / 2);
    UI::Rounded(UI::AddImage(root, Color::Rgba8(255, 255, 255, 60)), radius);
    // The fill and the handle move inside a track inset by the handle's half width, so that the
    // handle never leaves the bar.
    const float inset = handle ? size.y * 1.8f : size.y;
    RectTransform& track = UI::CreateFill(root.GetGameObject(), "Track");
    track.SetOffsets({inset / 2, 0}, {-inset / 2, 0});
    RectTransform& fill = UI::CreateFill(track.GetGameObject(), "Fill");
    UI::Rounded(UI::AddImage(fill, kAccent), radius).raycastTarget = false;
    // A fill narrower than its rounded ends would fold: it reaches half a bar height past the value on each side.
    fill.SetOffsets({-inset / 2, 0}, {inset / 2, 0});
    RectTransform* knob = nullptr;
    if (handle) {
        knob = &UI::CreateRect(track.GetGameObject(), "Handle", {0, 0.5f}, {0, 0}, {inset, inset});
        UI::AddImage(*knob, Color::White(), Shapes::Disc(static_cast<int>(inset)));
    }
    return root.GetGameObject().AddComponentWith<Slider>([&](Slider& s) {
        s.fillRect = fill;
        if (knob) {
            s.handleRect = *knob;
            // The press colours go to the handle instead of the bar.
            s.targetGraphic = knob->GetGameObject().GetComponent<Image>();
        } else {
            // Without a handle it is a plain progress bar that the player can't move.
            s.interactable = false;
            s.transition = Selectable::Transition::None;
        }
    });
}

}  // namespace Rovanter::MenuLook
