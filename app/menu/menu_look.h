// The menu's look, shared by the scenario list, the loading panel, the in-scene menu and the end
// screen: the scene template's palette (deep teal, cream cards, warm orange accent) and the
// pieces they are made of. Sizes are in units of the 1536 x 2048 reference canvas.
#pragma once

#include <string>

#include "engine/ui/factory.h"
#include "minigames/framework/popup.h"

namespace Rovanter::MenuLook {

inline constexpr Engine::Color kNight = Engine::Color::Rgba8(18, 44, 54);
inline constexpr Engine::Color kTeal = Engine::Color::Rgba8(24, 58, 70);
inline constexpr Engine::Color kTealLight = Engine::Color::Rgba8(44, 92, 104);
inline constexpr Engine::Color kAccent = Engine::Color::Rgba8(242, 153, 74);
inline constexpr Engine::Color kCream = Engine::Color::Rgba8(252, 246, 234);
inline constexpr Engine::Color kSand = Engine::Color::Rgba8(240, 230, 212);
inline constexpr Engine::Color kInk = Engine::Color::Rgba8(58, 42, 30);
inline constexpr Engine::Color kInkSoft = Engine::Color::Rgba8(120, 100, 80);
inline constexpr Engine::Color kGood = Engine::Color::Rgba8(76, 160, 96);
inline constexpr Engine::Color kBad = Engine::Color::Rgba8(204, 76, 64);
inline constexpr Engine::Color kNeutral = Engine::Color::Rgba8(120, 132, 140);

// A rounded button with a bold label; pressing darkens it, a disabled one fades.
Engine::Button& PillButton(Engine::GameObject& parent, const std::string& name, std::string label, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color color, int fontSize = 56);
// A round button with a glyph (ℹ, ✕, ☰ ...).
Engine::Button& RoundButton(Engine::GameObject& parent, const std::string& name, std::string glyph, Engine::Vector2 anchor,
                            Engine::Vector2 position, float diameter, Engine::Color color, int fontSize = 64);
Engine::Text& Label(Engine::GameObject& parent, const std::string& name, std::string text, Engine::Vector2 anchor,
                    Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter, bool bold = false);
// A medal of `diameter` with a glyph, as the template's popups wear over their top edge.
void Medal(Engine::GameObject& parent, const std::string& glyph, Engine::Vector2 anchor, Engine::Vector2 position,
           float diameter, Engine::Color color);

// A modal window over a dimmed screen: the full-screen object (hidden or shown by the caller)
// and its centred card.
struct Modal {
    Engine::GameObject* root = nullptr;
    Engine::GameObject* window = nullptr;
};
Modal BuildModal(Engine::GameObject& parent, const std::string& name, Engine::Vector2 windowSize);

// Keeps a popup window as tall as its text needs (between `minHeight` and `maxHeight`; a longer
// text shrinks to fit): the text is anchored to the window's top, the buttons to its bottom.
class FitWindowToText : public Engine::Cloneable<FitWindowToText> {
  public:
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::RectTransform> window;
    float chrome = 620;  // the window's height without the text
    float minHeight = 760, maxHeight = 1760;

  protected:
    // On showing (the popup's text is set just before) and whenever the text changes.
    void OnEnable() override { Fit(); }
    void OnLateUpdate() override { Fit(); }

  private:
    void Fit();
    std::string fitted_;
    bool done_ = false;
};

// The message popup (scenario descriptions, the network notices): title, text, "OK". Hidden.
::InfoPopup& BuildInfoPopup(Engine::GameObject& parent, const std::string& name = "InfoPopup");
// The yes/no popup: title, message, a validate and a cancel button. Hidden.
::ConfirmationPopup& BuildConfirmationPopup(Engine::GameObject& parent, const std::string& name, std::string validateLabel,
                                            std::string cancelLabel, Engine::Color validateColor = kBad);

// A slider on a rounded track with a round handle (`handle` false: a plain progress bar).
Engine::Slider& BuildSlider(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 position,
                            Engine::Vector2 size, bool handle);

}  // namespace Rovanter::MenuLook
