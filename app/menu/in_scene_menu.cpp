/*
 * Builds a menu into a scene's canvas in code and wires it. BuildInSceneMenu creates the sliding
 * panel, its toggle, the inventory, the settings window and the return confirmation, and hands
 * back references to them. The toggle and the tiles share MainMenuUI's displayValue: it drives the
 * animator, and a component here reads it to pause the running mini game while the panel or a
 * window is open. The volume goes from its file to the audio device and slider when the menu is
 * built, from slider to device during a drag, and back to the file when the settings' button
 * closes them.
 */
#include "app/menu/in_scene_menu.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/menu/menu_look.h"
#include "content/scenario_database.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform_services.h"
#include "inventory/inventory_screen.h"
#include "minigames/framework/mini_game.h"
#include "minigames/framework/template_initializer.h"
#include "narrative/localisation/content_manager.h"
#include "narrative/localisation/language_choice.h"
#include "narrative/localisation/localized_ui_texts.h"
#include "progress/scenario_progress_context.h"

namespace Rovanter {
using namespace Engine;
using namespace MenuLook;

namespace {

// The y values are the position of the panel's top edge relative to the canvas top, since anchors
// and pivot both sit there. Hidden at 420 with a height of 330, the bottom edge is still 90 units
// above the canvas.
constexpr float kPanelHeight = 330;
constexpr float kPanelShownTop = -200;  // just under the template's header
constexpr float kPanelHiddenTop = 420;  // above the screen

// Built on the first call and shared by every menu after that, which works because the controller
// is const and the clips name the panel by path instead of pointing at one.
std::shared_ptr<const AnimatorController> SlideController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = [](const char* name, float from, float to, float alphaFrom, float alphaTo) {
            auto c = std::make_shared<AnimationClip>();
            c->name = name;
            // "Panel" has to match the name of the child that BuildInSceneMenu creates under the
            // animator's object.
            c->tracks.push_back({"Panel", AnimatedProperty::AnchoredPositionY, {{0, from}, {0.25f, to}}, Easing::EaseInOut});
            c->tracks.push_back({"Panel", AnimatedProperty::CanvasGroupAlpha, {{0, alphaFrom}, {0.25f, alphaTo}}});
            return c;
        };
        // Both keys hold the same value, so this state keeps the panel still, out of view and
        // transparent.
        auto hidden = clip("Hidden", kPanelHiddenTop, kPanelHiddenTop, 0, 0);
        auto down = clip("SlideDown", kPanelHiddenTop, kPanelShownTop, 0, 1);
        auto up = clip("SlideUp", kPanelShownTop, kPanelHiddenTop, 1, 0);
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"Down", AnimatorParameter::Type::Bool}};
        c->states = {{"Hidden", hidden}, {"SlideDown", down}, {"SlideUp", up}};
        c->defaultState = "Hidden";
        const AnimatorCondition isDown{AnimatorCondition::Kind::If, "Down"};
        const AnimatorCondition isUp{AnimatorCondition::Kind::IfNot, "Down"};
        // Nothing leads back to Hidden: SlideUp ends at the same height and alpha, and the next
        // opening goes from SlideUp straight to SlideDown.
        c->transitions = {{"Hidden", "SlideDown", {isDown}}, {"SlideDown", "SlideUp", {isUp}}, {"SlideUp", "SlideDown", {isDown}}};
        return c;
    }();
    return controller;
}

// Plain pointers into the scene, used while the menu is being built; whatever lives longer takes a
// Ref from them.
struct Tile {
    Button* button;
    Text* caption;
};

// The caption stays empty here; MainMenuUI::OnCreate writes it. The position is left at zero
// because the row's layout group places the tiles.
Tile MenuTile(GameObject& row, const std::string& name, const std::string& glyph, Color color) {
    Button& b = UI::CreateButton(row, name, "", {0.5f, 0.5f}, {0, 0}, {240, 260}, color);
    UI::Rounded(*b.GetComponent<Image>(), 40);
    b.colors.pressedColor = Color::Rgba8(170, 170, 170);
    // The button's own label is switched off, as the tile shows a separate icon and caption
    // instead.
    b.GetGameObject().Find("Text")->SetActive(false);
    Label(b.GetGameObject(), "Icon", glyph, {0.5f, 1}, {0, -95}, {200, 130}, 92, kCream, TextAnchor::MiddleCenter, true);
    Text& caption = Label(b.GetGameObject(), "Caption", "", {0.5f, 0}, {0, 55}, {230, 70}, 44, kCream, TextAnchor::MiddleCenter, true);
    // A long translation may shrink from 44 down to 30 to stay within the tile.
    caption.bestFit = true;
    caption.minSize = 30;
    return {&b, &caption};
}

void Hide(const Ref<GameObject>& o) {
    if (GameObject* g = o.Get()) g->SetActive(false);
}

// Tests the whole hierarchy, so an active window under an inactive parent counts as closed, as
// does an empty reference.
bool Shown(const Ref<GameObject>& o) {
    const GameObject* g = o.Get();
    return g != nullptr && g->ActiveInHierarchy();
}

// Holds the scene's game in pause while the player is in the menu or one of its windows: most
// games read the finger themselves, so without it a touch on the settings would also draw,
// fire or walk underneath, and the scene's clock would run on behind the window. The game is
// started again once everything of the menu is closed, as the tutorial popup does.
class InSceneMenuPause : public Cloneable<InSceneMenuPause> {
public:
    // Filled in by BuildInSceneMenu. An empty reference simply counts as closed.
    Ref<Orvik::MainMenu::MainMenuUI> ui;
    Ref<GameObject> settings, confirmation;
    Ref<Orvik::Inventory::InventoryDisplayer> inventory;

protected:
    void OnUpdate() override {
        const Orvik::Inventory::InventoryDisplayer* bag = inventory.Get();
        const bool open = (ui && ui->displayValue) || Shown(settings) || Shown(confirmation) ||
                          (bag != nullptr && (Shown(bag->inventoryView) || Shown(bag->itemDescriptionView)));
        // Only a change gets past this line. A tile closes the panel and opens its window within
        // one click, so going from panel to settings never looks closed in between and the game is
        // not started for a moment.
        if (open == open_) return;
        open_ = open;
        using Orvik::MiniGames::GameState;
        if (open) {
            auto* game = GetWorld().FindObjectOfType<Orvik::MiniGames::MiniGame>();
            // A game that is not in PLAY is left alone and not remembered, so closing the menu
            // will not start a game that something else had paused.
            if (game != nullptr && game->State() == GameState::PLAY) {
                game->PauseGame();
                paused_ = game;
            }
        } else if (Orvik::MiniGames::MiniGame* game = paused_.Get()) {
            paused_ = nullptr;
            // If the game left PAUSE while the menu was open, its new state is kept.
            if (game->State() == GameState::PAUSE) game->StartGame();
        }
    }

private:
    // Set only while a game paused by this component waits to be started again.
    Ref<Orvik::MiniGames::MiniGame> paused_;
    bool open_ = false;
};

}  // namespace

std::filesystem::path SoundVolumeFile(World& world) {
    return PlatformServices::Of(world).persistentData->Path() / "sound_volume";
}

// Reads the first line only. A missing file quietly gives 1, the normal case before the first
// save; a bad value gives 1 with a warning.
float LoadSoundVolume(World& world) {
    std::ifstream in(SoundVolumeFile(world));
    if (!in) return 1;
    std::string text;
    std::getline(in, text);
    float value = 1;
    // from_chars ignores the locale, so the decimal sign is a point in any language. It stops at
    // the first character it can't use: "0.35 x" still gives 0.35.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The finite test is needed for "nan", which parses without error and would pass both range
    // comparisons. A value such as 1.5 is rejected, not clamped.
    if (ec != std::errc() || !std::isfinite(value) || value < 0 || value > 1) {
        Log::Warning("[Settings] unreadable sound volume \"" + text + "\"; using full volume");
        return 1;
    }
    (void)end;
    return value;
}

// Clamps before writing, so that LoadSoundVolume accepts the value next time. A failed write is
// logged here and also reported by the result.
bool SaveSoundVolume(World& world, float volume) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::clamp(volume, 0.0f, 1.0f));
    if (ec != std::errc()) return false;
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    auto written = WriteFileAtomically(SoundVolumeFile(world), std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    if (!written) Log::Error("[Settings] could not save the sound volume: " + written.error);
    return written.ok;
}

// Does nothing in a world without an audio device.
void ApplySoundVolume(World& world, float volume) {
    if (AudioDevice* device = AudioDevice::Of(world)) device->SetMasterVolume(volume);
}

void SetMapAvailable(const InSceneMenu& menu, bool available) {
    if (Button* map = menu.map.Get()) map->GetGameObject().SetActive(available);
}

bool OpenInSceneMenuPreview(World& world, bool settings) {
    Engine::Scene* scene = world.ActiveScene();
    if (scene == nullptr) return false;
    // Only the root objects themselves are looked at; a canvas deeper in the scene isn't found.
    for (const auto& root : scene->Roots()) {
        auto* canvas = root->GetComponent<Canvas>();
        if (canvas == nullptr) continue;
        // The menu is looked at alone: the scene's open popups step aside.
        for (auto* popup : world.FindObjectsOfType<Orvik::Popups::Popup>()) popup->HidePopup();
        InSceneMenuOptions options;
        // Turned on so that the preview shows all five tiles.
        options.mapBased = true;
        InSceneMenu menu = BuildInSceneMenu(*root, options);
        // Goes through the button's own listener, so the preview opens the same way as for a
        // player. The panel is still closed then, and the listener's close() leaves it so.
        if (settings) menu.settings->Press();
        else menu.toggle->Press();
        return true;
    }
    return false;
}

// Child order decides what lies on top, so the panel and toggle come first, then the inventory,
// the settings and the confirmation. The listeners outlive this call: they hold Refs and copies of
// the callbacks, never references to locals.
InSceneMenu BuildInSceneMenu(GameObject& canvas, const InSceneMenuOptions& options) {
    InSceneMenu m;
    World& world = *canvas.GetWorld();
    // Interface texts come from the string tables once they are loaded; the labels refill when
    // the player picks another language in the settings.
    std::vector<Orvik::Dialog::TextWithXmlKey> localized;
    auto tr = [&](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world, key, builtIn); };
    RectTransform& rootRect = UI::CreateFill(canvas, "InSceneMenu");
    GameObject& root = rootRect.GetGameObject();
    m.root = root;

    // ---- the sliding panel of five tiles
    RectTransform& panel = UI::CreateRect(root, "Panel", {0.5f, 1}, {0, kPanelHiddenTop}, {-48, kPanelHeight});
    // With the anchors stretched across the canvas, the width of -48 means the parent's width less
    // 48: a 1920 wide canvas gives 1872, with 24 free on each side. The top pivot makes the
    // animated y the panel's top edge.
    panel.anchorMin = {0, 1};
    panel.anchorMax = {1, 1};
    panel.pivot = {0.5f, 1};
    UI::Rounded(UI::AddImage(panel, Color::Rgba8(24, 58, 70, 245)), 48);
    // Transparent from the start, matching the Hidden state the animator begins in.
    panel.GetGameObject().AddComponentWith<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    m.panel = panel.GetGameObject();
    RectTransform& rowRect = UI::CreateFill(panel.GetGameObject(), "Buttons", 0);
    // The 35 above and below leave 330 - 70 = 260, the height MenuTile gives its buttons.
    rowRect.SetOffsets({28, 35}, {-28, -35});
    GameObject& row = rowRect.GetGameObject();
    row.AddComponentWith<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
        g.spacing = 22;
        g.childForceExpandHeight = true;
    });
    Tile stage = MenuTile(row, "StageButton", "\u2691", kTealLight);
    Tile map = MenuTile(row, "MapButton", "\u25CE", kTealLight);
    Tile bag = MenuTile(row, "BagButton", "\u2756", kTealLight);
    Tile settings = MenuTile(row, "SettingsButton", "\u2699", kTealLight);
    Tile back = MenuTile(row, "ReturnButton", "\u21A9", Color::Rgba8(196, 108, 40));
    m.stage = *stage.button;
    m.map = *map.button;
    m.bag = *bag.button;
    m.settings = *settings.button;
    m.back = *back.button;
    // The tile is always built and only switched off, so that SetMapAvailable can show it later.
    map.button->GetGameObject().SetActive(options.mapBased);

    // ---- the tab that opens and closes it, in the header between the help button and the timer
    Button& toggle = RoundButton(root, "MenuToggle", "\u2630", {0, 1}, {310, -90}, 124, kAccent, 64);
    m.toggle = toggle;

    // The animator finds the panel by its path when it is enabled, so it comes after it.
    root.AddComponentWith<Animator>([](Animator& a) { a.controller = SlideController(); });
    // Added after the animator, because OnCreate looks for one on the same object. The strings'
    // defaults in MainMenuUI serve as the built-in texts.
    auto& ui = root.AddComponentWith<Orvik::MainMenu::MainMenuUI>([&](Orvik::MainMenu::MainMenuUI& u) {
        u.stageString = tr("menu-stage", u.stageString);
        u.mapString = tr("menu-map", u.mapString);
        u.bagString = tr("menu-bag", u.bagString);
        u.settingsString = tr("menu-settings", u.settingsString);
        u.returnString = tr("menu-return", u.returnString);
        u.stageText = *stage.caption;
        u.mapText = *map.caption;
        u.bagText = *bag.caption;
        u.settingsText = *settings.caption;
        u.returnText = *back.caption;
    });
    m.ui = ui;
    // Each key here must be the one used for the same text above, or a change of language would
    // put another text in the label.
    localized.insert(localized.end(), {{*stage.caption, "menu-stage"}, {*map.caption, "menu-map"}, {*bag.caption, "menu-bag"},
                                       {*settings.caption, "menu-settings"}, {*back.caption, "menu-return"}});
    Ref<Orvik::MainMenu::MainMenuUI> uiRef(ui);
    Ref<Text> toggleGlyph(toggle.GetGameObject().Find("Text")->GetComponent<Text>());
    // The glyph is chosen after DisplayMenu has flipped displayValue, so it shows the new state.
    auto flip = [uiRef, toggleGlyph] {
        if (!uiRef) return;
        uiRef->DisplayMenu();
        if (toggleGlyph) toggleGlyph->text = uiRef->displayValue ? "\u2715" : "\u2630";
    };
    // flip is a toggle, so it may run only while the panel is open; called on a closed panel it
    // would open it.
    auto close = [uiRef, flip] {
        if (uiRef && uiRef->displayValue) flip();
    };
    toggle.onClick.AddConfiguredListener(flip);

    // ---- the bag: the inventory screen, closed until asked for
    RectTransform& inventoryPart = UI::CreateFill(root, "Inventory");
    auto inventory = options.inventory;
    // The order is the caller's inventory, then the running scenario's, then a new empty one. The
    // last test also covers a shared inventory that is null, so the screen always gets one.
    if (!inventory && TemplateSource::Current()) inventory = TemplateSource::Current()->SharedInventory();
    if (!inventory) inventory = std::make_shared<Orvik::Inventory::Inventory>();
    auto& displayer = Orvik::Inventory::BuildInventoryScreen(inventoryPart.GetGameObject(), inventory,
                                                              {tr("inventory-title", "Inventaire"), tr("inventory-back", "Retour")});
    m.inventory = displayer;
    if (auto labels = Orvik::Inventory::FindInventoryScreenLabels(inventoryPart.GetGameObject()); labels.title && labels.back)
        localized.insert(localized.end(), {{*labels.title, "inventory-title"}, {*labels.back, "inventory-back"}});

    // ---- the settings: the sound volume
    Modal settingsModal = BuildModal(root, "SettingsPopup", {1240, 860});
    m.settingsPopup = *settingsModal.root;
    Medal(*settingsModal.window, "\u2699", {0.5f, 1}, {0, 0}, 200, kTealLight);
    Text& settingsTitle = Label(*settingsModal.window, "Title", tr("settings-title", "Réglages"), {0.5f, 1}, {0, -190}, {1000, 120}, 76,
                                kInk, TextAnchor::MiddleCenter, true);
    Text& volumeLabel = Label(*settingsModal.window, "VolumeLabel", tr("settings-volume", "Volume du son"), {0, 1}, {330, -340},
                              {560, 80}, 54, kInk, TextAnchor::MiddleLeft, true);
    localized.insert(localized.end(), {{settingsTitle, "settings-title"}, {volumeLabel, "settings-volume"}});
    Text& percent = Label(*settingsModal.window, "VolumePercent", "", {1, 1}, {-190, -340}, {240, 80}, 54, kInkSoft, TextAnchor::MiddleRight, true);
    Slider& volume = BuildSlider(*settingsModal.window, "VolumeSlider", {0.5f, 1}, {0, -470}, {1000, 44}, true);
    // BuildSlider's translucent white bar would hardly show on the cream window, hence the dark
    // tint.
    volume.GetComponent<Image>()->color = Color::Rgba8(58, 42, 30, 50);
    m.volume = volume;
    const float stored = LoadSoundVolume(world);
    ApplySoundVolume(world, stored);
    // Rounds where a plain cast would cut off: 0.296 shows as "30 %", not 29.
    auto showPercent = [p = Ref<Text>(percent)](float v) {
        if (p) p->text = std::to_string(static_cast<int>(std::lround(v * 100))) + " %";
    };
    // Set without notifying, so the percentage has to be written by hand on the next line.
    volume.SetValueWithoutNotify(stored);
    showPercent(stored);
    // The listeners capture this pointer by value; capturing the reference by value would copy the
    // World itself.
    World* worldPtr = &world;
    volume.onValueChanged.AddConfiguredListener([worldPtr, showPercent](float v) {
        ApplySoundVolume(*worldPtr, v);
        showPercent(v);
    });
    Button& done = PillButton(*settingsModal.window, "CloseButton", tr("settings-close", "Fermer"), {0.5f, 0}, {0, 120}, {480, 140}, kGood);
    localized.push_back({*done.GetGameObject().Find("Text")->GetComponent<Text>(), "settings-close"});
    done.onClick.AddConfiguredListener([worldPtr, popup = m.settingsPopup, slider = Ref<Slider>(volume)] {
        // Saved once the player is done, not on every step of a drag.
        if (slider) SaveSoundVolume(*worldPtr, slider->value());
        Hide(popup);
    });
    // The interface language, last in the window so that its open list lies over the rest.
    Text& languageLabel = Label(*settingsModal.window, "LanguageLabel", tr("settings-language", "Langue"), {0, 1}, {330, -590},
                                {560, 80}, 54, kInk, TextAnchor::MiddleLeft, true);
    localized.push_back({languageLabel, "settings-language"});
    Orvik::Utility::BuildLanguageChoice(*settingsModal.window, {220, -590}, {440, 110}, {kTealLight, kCream, Color::Rgba8(255, 251, 240), kInk});

    // ---- the return to the menu, after a confirmation
    ::ConfirmationPopup& confirmation = BuildConfirmationPopup(root, "ReturnPopup", tr("return-quit", "Quitter"),
                                                               tr("return-continue", "Continuer"), Color::Rgba8(196, 108, 40));
    m.returnConfirmation = confirmation;
    // The popup's buttons were labelled with the same two keys, which are registered here for
    // refilling.
    for (auto [button, key] : {std::pair{confirmation.ValidateButton.Get(), "return-quit"}, std::pair{confirmation.CancelButton.Get(), "return-continue"}})
        if (button != nullptr)
            if (Text* label = button->GetGameObject().Find("Text")->GetComponent<Text>()) localized.push_back({*label, key});

    // ---- the tiles
    stage.button->onClick.AddConfiguredListener([uiRef, close, onStage = options.onStage] {
        close();
        if (uiRef) uiRef->ReturnToStage();
        if (onStage) onStage();
    });
    // With neither a callback nor a current progress context, the tile just closes the panel.
    map.button->onClick.AddConfiguredListener([close, onMap = options.onMap] {
        close();
        if (onMap) onMap();
        else if (auto* context = IScenarioProgressContext::Current()) context->GoToMapScene();
    });
    bag.button->onClick.AddConfiguredListener([close, d = Ref<Orvik::Inventory::InventoryDisplayer>(displayer)] {
        close();
        if (d) d->ShowInventory();
    });
    settings.button->onClick.AddConfiguredListener([close, popup = m.settingsPopup] {
        close();
        if (GameObject* p = popup.Get()) p->SetActive(true);
    });
    back.button->onClick.AddConfiguredListener([uiRef, close, c = Ref<::ConfirmationPopup>(confirmation),
                                                onReturn = options.onReturnToMenu, worldPtr] {
        close();
        if (!c) return;
        // Looked up on each press, so the question appears in the language chosen at that moment
        // without being in the localized list.
        c->SetTitleAndMessage(Orvik::Utility::InterfaceText(*worldPtr, "return-title", "Retour au menu ?"),
                              Orvik::Utility::InterfaceText(*worldPtr, "return-message", "Votre progression est enregistrée."));
        if (Button* validate = c->ValidateButton.Get()) {
            // The listeners are added anew on every press. Without clearing them first, a second
            // press would leave two, and one confirmation would run the return twice.
            validate->onClick.RemoveAllListeners();
            validate->onClick.AddListener([uiRef, c, onReturn] {
                if (c) c->HidePopup();
                // A callback takes over the whole return: the database is then not destroyed here
                // and no scene is loaded.
                if (onReturn) {
                    onReturn();
                    return;
                }
                // The database is destroyed before the menu scene is requested.
                if (ScenarioDataBase::IsAvailable())
                    if (ScenarioDataBase* db = ScenarioDataBase::Instance()) db->DestroyScenarioDataBase();
                if (uiRef) uiRef->GoToMenu(kMenuSceneName);
            });
        }
        if (Button* cancel = c->CancelButton.Get()) {
            cancel->onClick.RemoveAllListeners();
            cancel->onClick.AddListener([c] {
                if (c) c->HidePopup();
            });
        }
        c->DisplayPopup();
    });
    // Added once the windows exist, since it watches them through these references.
    root.AddComponentWith<InSceneMenuPause>([&](InSceneMenuPause& p) {
        p.ui = uiRef;
        p.settings = m.settingsPopup;
        p.confirmation = Ref<GameObject>(&confirmation.GetGameObject());
        p.inventory = Ref<Orvik::Inventory::InventoryDisplayer>(displayer);
    });
    // Without loaded string tables there is nothing to refill from, and the labels keep the texts
    // given above.
    if (auto* manager = Orvik::Utility::ContentManager::Find(world); manager && manager->IsLoadingDone())
        root.AddComponentWith<Orvik::Dialog::LocalizedUITexts>([&](Orvik::Dialog::LocalizedUITexts& l) { l.textToGetFromXml = localized; });
    return m;
}

}  // namespace Rovanter
