/*
 * Lays out the screen shown when a scenario is finished: title, three figures, a shelf of items
 * won, and a button back to the menu. BuildEndScreen works from the values it is given and a fixed
 * design size, with Stat drawing each figure and FormatPlayTime wording the time. Fixed texts are
 * tied to interface keys with a French fallback, while the scenario's title and item names are
 * shown as they come. The preview scene at the end feeds the same builder with sample values.
 */
#include "app/menu/end_screen.h"

#include <algorithm>
#include <cmath>

#include "app/menu/in_scene_menu.h"
#include "app/menu/menu_look.h"
#include "app/menu/menu_scene.h"
#include "engine/render/shapes.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter {
using namespace Engine;
using namespace MenuLook;

// Negative, infinite and NaN times count as 0. Seconds are rounded first and minutes then cut
// down: 59.6 gives "1 min", 119 also gives "1 min", and 3900 gives "1 h 05".
std::string FormatPlayTime(double seconds) {
    const long total = seconds > 0 && std::isfinite(seconds) ? std::lround(seconds) : 0;
    if (total < 60) return std::to_string(total) + " s";
    const long minutes = total / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    const long m = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m);
}

namespace {

// Expects the first byte of a character and returns how many bytes it takes: "P" gives 1, "É"
// gives 2, "★" gives 3. The unsigned cast matters because a plain char may be negative, which
// would make every accented letter look like ASCII.
std::size_t Utf8Length(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

// The caption is the interface's own word, by key with its built-in French.
void Stat(GameObject& parent, const std::string& name, float x, const std::string& glyph, Color glyphColor, std::string value,
          std::string captionKey, std::string caption) {
    // Tiles are 360 wide and the callers place them 400 apart, which leaves gaps of 40. A wider
    // tile needs new x values there.
    RectTransform& tile = UI::CreateRect(parent, name, {0.5f, 1}, {x, -620}, {360, 330});
    UI::Rounded(UI::AddImage(tile, Color::White()), 40).raycastTarget = false;
    GameObject& t = tile.GetGameObject();
    RectTransform& disc = UI::CreateRect(t, "Icon", {0.5f, 1}, {0, -80}, {110, 110});
    UI::AddImage(disc, glyphColor, Shapes::Disc(110)).raycastTarget = false;
    Label(disc.GetGameObject(), "Glyph", glyph, {0.5f, 0.5f}, {0, 0}, {110, 110}, 60, Color::White(), TextAnchor::MiddleCenter, true);
    Text& v = Label(t, "Value", std::move(value), {0.5f, 0}, {0, 120}, {340, 100}, 76, kInk, TextAnchor::MiddleCenter, true);
    // Longer values such as "12 h 05" may shrink to fit the tile, but not below size 48.
    v.bestFit = true;
    v.minSize = 48;
    // The label starts empty because FollowInterfaceText supplies the wording from the key or the
    // fallback.
    Orvik::Utility::FollowInterfaceText(Label(t, "Caption", "", {0.5f, 0}, {0, 50}, {340, 60}, 40, kInkSoft), std::move(captionKey), std::move(caption));
}

}  // namespace

// The button is returned so that the caller can reach it; its click action is already attached
// here.
Button& BuildEndScreen(GameObject& canvas, const EndScreenValues& values) {
    RectTransform& rootRect = UI::CreateFill(canvas, "EndScreen");
    UI::AddImage(rootRect, Color::Rgba8(12, 30, 38, 240));
    GameObject& root = rootRect.GetGameObject();
    RectTransform& window = UI::CreateRect(root, "Window", {0.5f, 0.5f}, {0, -40}, {1320, 1560});
    UI::Rounded(UI::AddImage(window, kCream), 56);
    GameObject& w = window.GetGameObject();
    Medal(w, "\u2605", {0.5f, 1}, {0, 0}, 260, Color::Rgba8(240, 190, 60));
    Orvik::Utility::FollowInterfaceText(Label(w, "Title", "", {0.5f, 1}, {0, -230}, {1200, 120}, 88, kInk, TextAnchor::MiddleCenter, true), "end-title",
                                        "Parcours terminé !");
    Text& scenario = Label(w, "Scenario", values.scenarioTitle, {0.5f, 1}, {0, -330}, {1200, 80}, 54, kInkSoft);
    scenario.fontStyle = FontStyle::Italic;
    scenario.bestFit = true;
    scenario.minSize = 36;
    RectTransform& line = UI::CreateRect(w, "Underline", {0.5f, 1}, {0, -395}, {220, 10});
    UI::Rounded(UI::AddImage(line, kAccent), 5).raycastTarget = false;

    const std::size_t itemCount = values.items.size();
    // The key and its fallback word are picked by the same test and must change together, or a
    // translated and an untranslated interface would disagree on singular and plural.
    Stat(w, "Coins", -400, "\u25CF", Color::Rgba8(232, 178, 50), std::to_string(values.coins),
         values.coins == 1 ? "end-coin" : "end-coins", values.coins == 1 ? "pièce" : "pièces");
    Stat(w, "Items", 0, "\u2665", Color::Rgba8(214, 120, 160), std::to_string(itemCount),
         itemCount == 1 ? "end-item" : "end-items", itemCount == 1 ? "objet" : "objets");
    Stat(w, "Time", 400, "\u25F7", kTealLight, FormatPlayTime(values.secondsPlayed), "end-time", "de jeu");

    // The items won, as a row of medallions (the first ones; the rest as "+N").
    RectTransform& shelf = UI::CreateRect(w, "ItemShelf", {0.5f, 1}, {0, -975}, {1180, 260});
    UI::Rounded(UI::AddImage(shelf, kSand), 40).raycastTarget = false;
    GameObject& s = shelf.GetGameObject();
    if (itemCount == 0) {
        Orvik::Utility::FollowInterfaceText(Label(s, "None", "", {0.5f, 0.5f}, {0, 0}, {1100, 100}, 46, kInkSoft), "end-no-item",
                                            "Aucun objet trouvé cette fois-ci.");
    } else {
        constexpr std::size_t kShown = 5;
        // Up to five items are all shown. From six on, the fifth place goes to the counter: six
        // items show four and "+2", so the counter never reads "+1".
        const std::size_t shown = std::min(itemCount, itemCount > kShown ? kShown - 1 : kShown);
        // At least 1 here, since the empty list was handled above, so the division below is sound.
        const std::size_t slots = shown + (itemCount > shown ? 1 : 0);
        // A few items share the shelf's width, so that their names keep whole words.
        const float step = std::min(400.0f, 1160.0f / static_cast<float>(slots));
        // Centres the row on the shelf: five slots run from -464 to 464, and a single one sits at
        // 0.
        const float first = -step * static_cast<float>(slots - 1) / 2;
        for (std::size_t i = 0; i < shown; ++i) {
            const EndScreenItem& item = values.items[i];
            RectTransform& slot = UI::CreateRect(s, "Item" + std::to_string(i), {0.5f, 0.5f}, {first + step * static_cast<float>(i), 38}, {160, 160});
            UI::AddImage(slot, Color::White(), Shapes::Disc(160)).raycastTarget = false;
            if (item.picture) {
                RectTransform& pic = UI::CreateFill(slot.GetGameObject(), "Picture", 24);
                Image& image = UI::AddImage(pic, Color::White(), item.picture);
                image.preserveAspect = true;
                image.raycastTarget = false;
            } else {
                // Takes the whole first character, not the first byte, since half of an "É" would
                // not be valid text. An item without a name shows "?".
                const std::string letter = item.name.empty() ? "?" : item.name.substr(0, Utf8Length(item.name[0]));
                Label(slot.GetGameObject(), "Letter", letter, {0.5f, 0.5f}, {0, 0}, {160, 160}, 76, kAccent, TextAnchor::MiddleCenter, true);
            }
            // The name's width follows the step, less 20 to keep neighbours apart: 212 with five
            // slots, 380 with two.
            Text& name = Label(s, "Name" + std::to_string(i), item.name, {0.5f, 0.5f}, {first + step * static_cast<float>(i), -86}, {step - 20, 84}, 34, kInk,
                               TextAnchor::MiddleCenter, true);
            name.lineSpacing = 0.9f;
            name.bestFit = true;
            name.minSize = 28;
        }
        // The counter uses the slot after the last item shown, which `slots` already made room
        // for.
        if (itemCount > shown)
            Label(s, "More", "+" + std::to_string(itemCount - shown), {0.5f, 0.5f}, {first + step * static_cast<float>(shown), 38}, {160, 160}, 64,
                  kInkSoft, TextAnchor::MiddleCenter, true);
    }

    Orvik::Utility::FollowInterfaceText(Label(w, "Thanks", "", {0.5f, 0}, {0, 330}, {1160, 120}, 46, kInkSoft), "end-thanks",
                                        "Merci d'avoir joué ! Vos trouvailles restent dans votre sac.");
    Button& back = Orvik::Utility::FollowInterfaceText(PillButton(w, "MenuButton", "", {0.5f, 0}, {0, 160}, {640, 160}, kAccent, 60), "end-back",
                                                       "Retour au menu");
    // The callback is copied into the listener because `values` belongs to the caller and may be
    // gone by the time of the click.
    back.onClick.AddConfiguredListener([onBack = values.onBackToMenu, world = canvas.GetWorld()] {
        // Without a callback the button loads the menu scene itself, as happens in the preview,
        // which sets none.
        if (onBack) onBack();
        else world->LoadScene(kMenuSceneName);
    });
    return back;
}

namespace {

// Six items without pictures bring out the initial letters and the "+2" counter, and 47 * 60 + 12
// seconds reads as "47 min".
void BuildPreview(Engine::Scene& scene) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    UI::AddImage(UI::CreateFill(canvas.GetGameObject(), "Background"), kNight);
    EndScreenValues values;
    values.scenarioTitle = "Le cabinet des curiosités";
    values.coins = 140;
    values.items = {{"Boussole", nullptr}, {"Clé rouillée", nullptr}, {"Pièce d'or", nullptr}, {"Perle noire", nullptr},
                    {"Carte", nullptr}, {"Loupe", nullptr}};
    values.secondsPlayed = 47 * 60 + 12;
    BuildEndScreen(canvas.GetGameObject(), values);
}

}  // namespace

// Only registers the builder under the preview's name; BuildPreview creates the canvas and the
// sample values when it is run.
void RegisterEndScreenPreviewScene(World& world) {
    world.RegisterScene({kEndScreenPreviewSceneName, "Scenes/EndScreenPreview.scene", BuildPreview});
}

}  // namespace Rovanter
