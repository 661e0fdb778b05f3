/*
 * Builds the interface around a mini-game under a given canvas: header, error panel, black screen,
 * five popups, inventory card and loading screen, and connects their buttons to the game and to
 * each other. Builder records replaceable texts and pictures with their keys while it makes them,
 * and TemplateInitializer copies those lists near the end, so a replaceable part has to be made
 * before that point. Creation order also decides what covers what, and which listeners can be
 * connected where. Listeners hold references and test them before use. The finished parts can be
 * found again in a world or kept as a detached prefab.
 */
#include "minigames/framework/scene_template.h"

#include <algorithm>

#include "engine/render/shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit_in_parent.h"
#include "engine/ui/factory.h"
#include "inventory/inventory_screen.h"
#include "minigames/framework/loot_displayer.h"
#include "minigames/framework/template_initializer.h"
#include "minigames/framework/template_keys.h"
#include "narrative/localisation/language_choice.h"
#include "narrative/localisation/localized_ui_texts.h"

namespace Orvik::MiniGames {
namespace {
using namespace Engine;
namespace Keys = TemplateKeys;

constexpr Color kHeader = Color::Rgba8(24, 58, 70, 230);
constexpr Color kAccent = Color::Rgba8(242, 153, 74);
constexpr Color kAccentDark = Color::Rgba8(196, 108, 40);
constexpr Color kCream = Color::Rgba8(252, 246, 234);
constexpr Color kInk = Color::Rgba8(58, 42, 30);
constexpr Color kGood = Color::Rgba8(76, 160, 96);
constexpr Color kBad = Color::Rgba8(204, 76, 64);
constexpr Color kNeutral = Color::Rgba8(120, 132, 140);

// The medal of a popup rises this far above its window's top edge.
constexpr float kEmblemOverhang = 110;
// Loot cards: three to a row; up to two rows show at once, more scroll.
constexpr Vector2 kLootCard{320, 360};
// Used between the cards and also as the padding around them, so the height and width sums below
// count it for the edges too.
constexpr float kLootGap = 24;
constexpr int kLootColumns = 3;
constexpr int kLootRowsShown = 2;
constexpr float kLootTop = 300;     // window top to the cards: medal, title, underline
constexpr float kLootBottom = 300;  // cards to the window's bottom: the continue button

// The loot window takes the height of the cards it lists, so no empty area stays under them.
class LootWindowSizer : public Cloneable<LootWindowSizer> {
public:
    Ref<RectTransform> window;
    Ref<RectTransform> scroll;
    Ref<GameObject> grid;

    // Rounds the entries up to whole rows, shows at least one row even when empty and stops at
    // two. One entry gives 360 + 48 = 408; four entries give 720 + 24 + 48 = 792, and nine give
    // the same 792 because the third row scrolls.
    static float CardsHeight(int entries) {
        const int rows = std::clamp((entries + kLootColumns - 1) / kLootColumns, 1, kLootRowsShown);
        return static_cast<float>(rows) * kLootCard.y + static_cast<float>(rows - 1) * kLootGap + 2 * kLootGap;
    }
    void Size() {
        RectTransform* w = window.Get();
        RectTransform* sc = scroll.Get();
        const GameObject* g = grid.Get();
        if (w == nullptr || sc == nullptr || g == nullptr) return;
        int entries = 0;
        // Inactive children take no place in the count, so a hidden card does not lengthen the
        // window.
        for (const auto& child : g->Children()) entries += child->ActiveSelf() ? 1 : 0;
        const float cards = CardsHeight(entries);
        sc->sizeDelta.y = cards;
        // The position is that of the area's centre, so half the height is added to keep its top
        // edge 300 below the window's top. With one row of 408 the centre is at -504 and the
        // window becomes 300 + 408 + 300 = 1008 high.
        sc->anchoredPosition.y = -kLootTop - cards / 2;
        w->sizeDelta.y = kLootTop + cards + kLootBottom;
    }

protected:
    void OnEnable() override { Size(); }
    // Measured again on each late update, so cards added or removed while the window is open are
    // taken into account without anyone telling the sizer.
    void OnLateUpdate() override { Size(); }
};

// Works on the SceneTemplate it refers to, which must outlive it. `blackScreens` starts empty and
// has to be set before the first MakePopup, which hands it to the popup.
struct Builder {
    SceneTemplate& t;
    Ref<BlackScreenManager> blackScreens;
    World* world = nullptr;
    // Labels of the interface's own that no common asset replaces, refilled in a new language.
    std::vector<Orvik::Dialog::TextWithXmlKey> localized;

    // The interface's text of a key in the player's language, once the string tables are loaded.
    std::string Tr(std::string_view key, std::string builtIn) const {
        // Without a world, as for a detached prefab, or without a key, the built-in text is used
        // unchanged.
        return world && !key.empty() ? Orvik::Utility::InterfaceText(*world, key, builtIn) : builtIn;
    }
    Text& Caption(RectTransform& rt, std::string_view key, std::string text, int size, Color color,
                  TextAnchor align = TextAnchor::MiddleCenter) {
        Text& label = UI::AddText(rt, Tr(key, std::move(text)), size, align, color);
        // Recorded even when the key is empty; a caller that wants no replacement has to take the
        // entry out again, as the tutorial text does.
        t.texts.push_back({label, std::string(key)});
        return label;
    }
    // The plain colour is what shows until an asset with this key replaces the picture; callers
    // that need a shape set the sprite themselves afterwards.
    Image& Picture(RectTransform& rt, std::string_view key, Color color) {
        Image& image = UI::AddImage(rt, color);
        t.images.push_back({image, std::string(key)});
        return image;
    }
    Button& ActionButton(GameObject& parent, const std::string& name, std::string_view key, std::string label, Vector2 anchor,
                         Vector2 position, Vector2 size, Color color) {
        Button& b = UI::CreateButton(parent, name, "", anchor, position, size, color);
        b.colors.pressedColor = Color::Rgba8(190, 190, 190);
        UI::Rounded(*b.GetGameObject().GetComponent<Image>(), 40);
        // Relies on the button having a child named "Text"; the label is set here rather than
        // passed to CreateButton so that it goes through Tr and is recorded with its key.
        Text* text = b.GetGameObject().Find("Text")->GetComponent<Text>();
        text->text = Tr(key, std::move(label));
        text->fontSize = 58;
        text->fontStyle = FontStyle::Bold;
        t.texts.push_back({*text, std::string(key)});
        return b;
    }

    // A full-screen popup with a centred window; content goes into the returned window.
    Popups::Popup& MakePopup(GameObject& parent, const std::string& name, Vector2 windowSize, GameObject*& window) {
        RectTransform& rt = UI::CreateFill(parent, name);
        GameObject& o = rt.GetGameObject();
        // A transparent catch-all keeps touches from reaching the game under an open popup.
        UI::AddImage(rt, Color::Clear());
        // The popup animation fades this group's alpha, and its scale tracks look for a child
        // named "Window", so neither this component nor that name can change without changing the
        // clips.
        o.AddComponent<CanvasGroup>();
        o.AddComponentWith<Animator>([](Animator& a) { a.controller = Popups::PopupAnimatorController(); });
        // Lowered by half the medal's rise, window and medal together sit in the middle.
        RectTransform& w = UI::CreateRect(o, "Window", {0.5f, 0.5f}, {0, -kEmblemOverhang / 2}, windowSize);
        UI::Rounded(UI::AddImage(w, kCream), 56);
        // Handed back through the parameter because the popup itself is the return value; content
        // belongs in the window so that it scales with it.
        window = &w.GetGameObject();
        // A phone held sideways is shorter than most windows: they shrink to fit.
        o.AddComponentWith<ScaleToFitParent>([&](ScaleToFitParent& f) {
            f.content = w;
            // The medal's rise counts as part of the height to fit. A 1080 window lowered by 55
            // spans 485 down to -595 around the middle, and the medal reaches up to 595, so 1190
            // must fit.
            f.extraHeight = kEmblemOverhang;
        });
        Popups::Popup& p = o.AddComponentWith<Popups::Popup>([&](Popups::Popup& pp) { pp.blackScreenManager = blackScreens; });
        return p;
    }

    // A medal over the window's top edge, and the title with an accent line under it.
    void Title(GameObject& window, std::string_view key, std::string text, const char* glyph, Color medal) {
        // Centred on the window's top edge, the 220 square rises 110 above it and hangs 110 below.
        RectTransform& emblem = UI::CreateRect(window, "Emblem", {0.5f, 1}, {0, 0}, {2 * kEmblemOverhang, 2 * kEmblemOverhang});
        UI::AddImage(emblem, kCream, Shapes::Disc(220)).raycastTarget = false;
        // An inset of 16 on each side leaves 188 of the 220, the size of the coloured disc, so the
        // cream disc behind shows as a rim.
        RectTransform& disc = UI::CreateFill(emblem.GetGameObject(), "Medal", 16);
        UI::AddImage(disc, medal, Shapes::Disc(188)).raycastTarget = false;
        Text& mark = UI::AddText(UI::CreateFill(disc.GetGameObject(), "Glyph"), glyph, 110, TextAnchor::MiddleCenter, Color::White());
        mark.fontStyle = FontStyle::Bold;
        // The title spans 125 to 245 below the window's top, clear of the medal that ends at 110,
        // and the underline follows at 250 to 260. Content can therefore start at 300, the value
        // the messages and kLootTop use.
        RectTransform& rt = UI::CreateRect(window, "Title", {0.5f, 1}, {0, -185}, {1000, 120});
        Caption(rt, key, std::move(text), 84, kInk).fontStyle = FontStyle::Bold;
        RectTransform& line = UI::CreateRect(window, "Underline", {0.5f, 1}, {0, -255}, {220, 10});
        UI::Rounded(UI::AddImage(line, kAccent), 5);
        line.GetGameObject().GetComponent<Image>()->raycastTarget = false;
    }
    Text& Message(GameObject& window, std::string_view key, std::string text, float top, float height) {
        // `top` is the negative offset of the upper edge from the window's top, turned here into a
        // centre: -300 with a height of 440 gives -520, so the text ends at -740.
        RectTransform& rt = UI::CreateRect(window, "Message", {0.5f, 1}, {0, top - height / 2}, {980, height});
        return Caption(rt, key, std::move(text), 52, Color::Rgba8(90, 72, 58));
    }
};
// The entry models the loot popup copies: a coin card and an item card, kept hidden.
void BuildEntryModels(Builder& b, GameObject& models, Ref<GameObject>& coinModel, Ref<GameObject>& itemModel) {
    RectTransform& coin = UI::CreateRect(models, "CoinEntry", {0.5f, 0.5f}, {0, 0}, {320, 360});
    UI::Rounded(UI::AddImage(coin, Color::White()), 36);
    // The coin card only informs, so touches pass through it to what lies behind; the item card
    // further down is a button and keeps taking them.
    coin.GetGameObject().GetComponent<Image>()->raycastTarget = false;
    RectTransform& medal = UI::CreateRect(coin.GetGameObject(), "Coin", {0.5f, 1}, {0, -130}, {170, 170});
    b.Picture(medal, Keys::CoinIcon, Color::Rgba8(240, 190, 60)).sprite = Shapes::Disc(170);
    // 18 on each side leaves 134 of the coin's 170, matching the size of the ring's shape.
    RectTransform& ring = UI::CreateFill(medal.GetGameObject(), "Ring", 18);
    UI::AddImage(ring, Color::Rgba8(255, 226, 130), Shapes::Disc(134, 8)).raycastTarget = false;
    RectTransform& amount = UI::CreateRect(coin.GetGameObject(), "Amount", {0.5f, 0}, {0, 95}, {300, 80});
    Text& amountText = UI::AddText(amount, "0", 64, TextAnchor::MiddleCenter, kInk);
    amountText.fontStyle = FontStyle::Bold;
    RectTransform& label = UI::CreateRect(coin.GetGameObject(), "Label", {0.5f, 0}, {0, 40}, {300, 50});
    Text& coinsLabel = UI::AddText(label, b.Tr("loot-coins", "pièces"), 40, TextAnchor::MiddleCenter, Color::Rgba8(120, 100, 80));
    // This label has no template asset key, so it goes into the list refilled by language instead
    // of t.texts.
    b.localized.push_back({coinsLabel, "loot-coins"});
    coin.GetGameObject().AddComponentWith<Popups::ItemDisplay>([&](Popups::ItemDisplay& d) { d.itemAmount = amountText; });
    coin.GetGameObject().SetActive(false);
    coinModel = coin.GetGameObject();

    Button& item = UI::CreateButton(models, "ItemEntry", "", {0.5f, 0.5f}, {0, 0}, {320, 360}, Color::White());
    UI::Rounded(*item.GetComponent<Image>(), 36);
    GameObject& itemObject = item.GetGameObject();
    // The card has its own name label at the bottom, so the button's built-in one is switched off.
    itemObject.Find("Text")->SetActive(false);
    // A name of two lines (three on the smallest phones) fits under the picture.
    RectTransform& icon = UI::CreateRect(itemObject, "Icon", {0.5f, 1}, {0, -120}, {200, 200});
    Image& iconImage = UI::AddImage(icon);
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
    // The name covers 10 to 134 above the card's bottom edge. The picture ends at 360 - 220 = 140
    // above it, which leaves 6 between them; a taller name box would run into the picture.
    RectTransform& name = UI::CreateRect(itemObject, "Name", {0.5f, 0}, {0, 72}, {300, 124});
    Text& nameText = UI::AddText(name, "", 40, TextAnchor::MiddleCenter, kInk);
    nameText.fontStyle = FontStyle::Bold;
    auto& entry = itemObject.AddComponentWith<Popups::ItemButton>([&](Popups::ItemButton& e) {
        e.itemName = nameText;
        e.itemIcon = iconImage;
    });
    item.onClick.AddConfiguredListener([e = Ref<Popups::ItemButton>(entry)] {
        if (e) e->ClickOnButton();
    });
    itemObject.SetActive(false);
    itemModel = itemObject;
}
}  // namespace

// Adds everything below one "SceneTemplate" object in the canvas and returns references to the
// parts. The canvas may have no world: texts then stay built-in and the screen's orientation is
// left alone.
SceneTemplate BuildSceneTemplate(GameObject& canvas, MiniGame& game, const TemplateOptions& options) {
    SceneTemplate t;
    RectTransform& rootRect = UI::CreateFill(canvas, "SceneTemplate");
    GameObject& root = rootRect.GetGameObject();
    t.root = root;
    Builder b{t, {}, canvas.GetWorld(), {}};
    // A sideways scene lays its canvas out in 2048 x 1536, scaled on the screen's height, and
    // holds the phone sideways from its creation.
    if (options.landscape) {
        // Only a root canvas has its reference resolution changed; a template placed in a nested
        // canvas keeps the scaling of the canvas around it.
        if (auto* scaler = canvas.GetComponent<Canvas>(); scaler && scaler->IsRootCanvas()) {
            scaler->referenceResolution = Canvas::kLandscape;
            scaler->matchWidthOrHeight = 1;
        }
        if (World* world = canvas.GetWorld(); world && !IsLandscape(world->screen.orientation))
            world->screen.SetOrientation(ScreenOrientation::Landscape);
    } else if (World* world = canvas.GetWorld(); world && IsLandscape(world->screen.orientation)) {
        // An upright scene after a sideways one turns the phone back.
        world->screen.SetOrientation(ScreenOrientation::Portrait);
    }

    // ---- header: tutorial button, timer, pass button, error panel
    RectTransform& header = UI::CreateRect(root, "Header", {0.5f, 1}, {0, -90}, {0, 180});
    // Anchored to both upper corners, the header is as wide as its parent, its width of 0 being an
    // addition to that. Its centre 90 below the edge and height of 180 make it touch the top.
    header.anchorMin = {0, 1};
    header.anchorMax = {1, 1};
    b.Picture(header, Keys::HeaderBackground, kHeader);
    GameObject& h = header.GetGameObject();

    // Made without ActionButton, so its "?" is not recorded and no asset text replaces it.
    Button& tutorialButton = UI::CreateButton(h, "TutorialButton", "?", {0, 0.5f}, {110, 0}, {130, 130}, kAccent);
    tutorialButton.GetGameObject().Find("Text")->GetComponent<Text>()->fontSize = 80;
    tutorialButton.GetGameObject().Find("Text")->GetComponent<Text>()->fontStyle = FontStyle::Bold;
    tutorialButton.GetGameObject().GetComponent<Image>()->sprite = Shapes::Disc(128);

    RectTransform& timerRect = UI::CreateRect(h, "Timer", {0.5f, 0.5f}, {0, 0}, {330, 120});
    UI::Rounded(UI::AddImage(timerRect, Color::Rgba8(252, 246, 234, 245)), 56);
    RectTransform& timerLabel = UI::CreateFill(timerRect.GetGameObject(), "Time");
    Text& timeText = UI::AddText(timerLabel, "00:00", 76, TextAnchor::MiddleCenter, kInk);
    timeText.fontStyle = FontStyle::Bold;
    auto& timer = h.AddComponentWith<Utility::Timer>([&](Utility::Timer& tm) {
        tm.timeDisplayText = timeText;
        tm.timerBackground = timerRect.GetGameObject();
    });
    t.timer = timer;

    Button& passButton = b.ActionButton(h, "PassButton", Keys::PassButton, "Passer", {1, 0.5f}, {-150, 0}, {240, 110}, kNeutral);
    // Smaller than ActionButton's usual 58 because this button is only 240 wide.
    passButton.GetGameObject().Find("Text")->GetComponent<Text>()->fontSize = 50;

    RectTransform& errorPanel = UI::CreateRect(root, "ErrorPanel", {0.5f, 1}, {0, -250}, {540, 100});
    UI::Rounded(UI::AddImage(errorPanel, Color::Rgba8(24, 58, 70, 190)), 50);
    auto& errors = errorPanel.GetGameObject().AddComponentWith<ErrorDisplayer>([&](ErrorDisplayer& d) {
        d.errorPanel = errorPanel.GetGameObject();
        // Five slots stand 100 apart, centred at -200, -100, 0, 100 and 200. The markers enter the
        // list from left to right, the order in which DisplayError lights them.
        for (int i = 0; i < 5; ++i) {
            RectTransform& slot = UI::CreateRect(errorPanel.GetGameObject(), "Slot" + std::to_string(i), {0.5f, 0.5f},
                                                 {-200.0f + 100.0f * static_cast<float>(i), 0}, {64, 64});
            UI::AddImage(slot, Color::Rgba8(255, 255, 255, 150), Shapes::Disc(64, 6)).raycastTarget = false;
            RectTransform& mark = UI::CreateFill(slot.GetGameObject(), "Error", 8);
            Image& markImage = b.Picture(mark, Keys::ErrorMarker, kBad);
            markImage.sprite = Shapes::Disc(64);
            markImage.raycastTarget = false;
            d.errors.emplace_back(&mark.GetGameObject());
        }
    });
    t.errorDisplayer = errors;
    // One event lights one more marker, whatever the game's own count is; the displayer keeps its
    // own position.
    game.onErrorsChanged.AddConfiguredListener([ref = Ref<ErrorDisplayer>(errors)] {
        if (ref) ref->DisplayError();
    });

    // ---- black screen and popups
    RectTransform& black = UI::CreateFill(root, "BlackScreen");
    // Made after the header and the error panel but before the popups, so it dims the first two
    // and stays behind the popups.
    UI::AddImage(black, Color::Rgba8(10, 16, 22, 170));
    auto& blackScreens = root.AddComponentWith<BlackScreenManager>([&](BlackScreenManager& m) { m.blackScreen = black.GetGameObject(); });
    b.blackScreens = blackScreens;

    // Each MakePopup below points this at its new window, so a popup's content has to be added
    // before the next one is made.
    GameObject* w = nullptr;
    Popups::Popup& tuto = b.MakePopup(root, "TutorialPopup", {1240, 1080}, w);
    b.Title(*w, Keys::TutorialTitle, "Comment jouer", "?", kAccent);
    // The text is looked up here and passed on with an empty key, which makes Tr return it as it
    // is instead of searching again.
    Text& tutorialText = b.Message(
        *w, "", b.world ? Orvik::Utility::InterfaceTextIfAny(*b.world, options.tutorialTextKey, options.tutorialText) : options.tutorialText, -300,
        440);
    // Message has just recorded this caption, so it is the last entry of t.texts. The lines that
    // remove it or give it its key depend on that and must come before the next caption.
    tutorialText.fontSize = 54;
    // The explanation belongs to the game: only its own caption key may replace it.
    if (options.tutorialTextKey.empty()) t.texts.pop_back();
    else t.texts.back().key = options.tutorialTextKey;
    Button& play = b.ActionButton(*w, "PlayButton", Keys::TutorialPlay, "Jouer", {0.5f, 0}, {0, 130}, {560, 150}, kAccent);
    // Closes with the animation and so raises onHideEvent; the header's tutorial button can show
    // the popup again.
    play.onClick.AddConfiguredListener([p = Ref<Popups::Popup>(tuto)] { if (p) p->LaunchHide(); });
    tutorialButton.onClick.AddConfiguredListener([p = Ref<Popups::Popup>(tuto)] { if (p) p->DisplayPopup(); });

    Popups::Popup& win = b.MakePopup(root, "WinPopup", {1200, 840}, w);
    b.Title(*w, Keys::WinTitle, "Bravo !", "\u2605", Color::Rgba8(240, 190, 60));
    b.Message(*w, Keys::WinMessage, "Vous avez réussi cette épreuve.", -300, 220);
    Button& winContinue = b.ActionButton(*w, "ContinueButton", Keys::WinContinue, "Continuer", {0.5f, 0}, {0, 130}, {560, 150}, kGood);
    // This listener only closes the popup. A second one, added further down once the loot
    // displayer exists, starts what follows the win.
    winContinue.onClick.AddConfiguredListener([p = Ref<Popups::Popup>(win)] { if (p) p->LaunchHide(); });

    Popups::Popup& lose = b.MakePopup(root, "LosePopup", {1200, 880}, w);
    b.Title(*w, Keys::LoseTitle, "Perdu...", "\u21BA", kBad);
    b.Message(*w, Keys::LoseMessage, "Ce n'est pas encore ça. Voulez-vous réessayer ?", -300, 240);
    // At 480 wide and 270 either side of the middle, the two buttons span -510 to -30 and 30 to
    // 510, which leaves 60 between them and 90 to the window's edges.
    Button& retry = b.ActionButton(*w, "RetryButton", Keys::LoseRetry, "Réessayer", {0.5f, 0}, {-270, 130}, {480, 150}, kAccent);
    Button& giveUp = b.ActionButton(*w, "GiveUpButton", Keys::LoseGiveUp, "Abandonner", {0.5f, 0}, {270, 130}, {480, 150}, kNeutral);
    {
        // Retrying closes the popup, whose hiding resets the game; play then starts over with a
        // full countdown once the reset has happened.
        Ref<Popups::Popup> losePopup(lose);
        Ref<MiniGame> g(game);
        Ref<Utility::Timer> tm(timer);
        retry.onClick.AddConfiguredListener([losePopup, g, tm] {
            if (!losePopup) return;
            // The listener needs its own id to remove itself, but gets it only after being added,
            // so both sides share this holder. It has to go after one run: giving up closes the
            // same popup and raises the same event, and would otherwise start the game again.
            auto once = std::make_shared<ListenerId>(0);
            *once = losePopup->onHideEvent.AddListener([losePopup, g, tm, once] {
                // The timer is reset before StartGame so that the new game does not begin with the
                // old countdown.
                if (tm) tm->ResetTimer();
                if (g) g->StartGame();
                if (losePopup) losePopup->onHideEvent.RemoveListener(*once);
            });
            losePopup->LaunchHide();
        });
        giveUp.onClick.AddConfiguredListener([losePopup] { if (losePopup) losePopup->LaunchHide(); });
    }

    // Built at its largest, two rows or 792, which makes a window of 1392; LootWindowSizer then
    // fits it to the cards actually listed.
    const float cards = LootWindowSizer::CardsHeight(kLootColumns * kLootRowsShown);
    Popups::Popup& loot = b.MakePopup(root, "LootPopup", {1240, kLootTop + cards + kLootBottom}, w);
    b.Title(*w, Keys::LootTitle, "Récompenses", "\u2665", Color::Rgba8(214, 120, 160));
    // Three cards and four gaps make 3 * 320 + 4 * 24 = 1056, which leaves 92 on each side of the
    // 1240 window.
    ScrollRect& scroll = UI::CreateScrollView(*w, "LootScroll", {0.5f, 1}, {0, -kLootTop - cards / 2},
                                              {kLootColumns * kLootCard.x + (kLootColumns + 1) * kLootGap, cards});
    scroll.GetComponent<Image>()->color = Color::Rgba8(240, 230, 212);
    UI::Rounded(*scroll.GetComponent<Image>(), 32);
    GameObject& grid = scroll.content->GetGameObject();
    // The scroll view's content comes with a vertical layout, which would place the same children
    // as the grid; it is switched off so that the grid alone arranges them.
    grid.GetComponent<VerticalLayoutGroup>()->SetEnabled(false);
    grid.AddComponentWith<GridLayoutGroup>([](GridLayoutGroup& g) {
        g.cellSize = kLootCard;
        g.spacing = {kLootGap, kLootGap};
        // The padding equals the gap because CardsHeight and the scroll width count the outer
        // edges as gaps; changing it here alone would clip the cards or leave empty space.
        g.padding = {static_cast<int>(kLootGap), static_cast<int>(kLootGap), static_cast<int>(kLootGap), static_cast<int>(kLootGap)};
        g.childAlignment = TextAnchor::UpperCenter;
        g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g.constraintCount = kLootColumns;
    });
    w->AddComponentWith<LootWindowSizer>([&](LootWindowSizer& sizer) {
        sizer.window = *w->GetComponent<RectTransform>();
        sizer.scroll = *scroll.GetComponent<RectTransform>();
        sizer.grid = grid;
    });
    t.lootGrid = grid;
    t.lootScroll = scroll;
    Button& lootContinue = b.ActionButton(*w, "ContinueButton", Keys::LootContinue, "Continuer", {0.5f, 0}, {0, 120}, {560, 150}, kGood);
    lootContinue.onClick.AddConfiguredListener([p = Ref<Popups::Popup>(loot)] { if (p) p->LaunchHide(); });
    // The models live outside the grid, so they are never counted or laid out as cards.
    GameObject& models = root.AddChild("Models");
    models.AddComponent<RectTransform>();
    Ref<GameObject> coinModel, itemModel;
    BuildEntryModels(b, models, coinModel, itemModel);
    // Placed on the popup's own object. Its inventory and loading screen do not exist yet and are
    // filled in further down.
    auto& lootDisplayer = loot.GetGameObject().AddComponentWith<Popups::LootDisplayer>([&](Popups::LootDisplayer& d) {
        d.lootGrid = grid;
        d.lootScrollRect = scroll;
        d.itemDisplayModel = coinModel;
        d.itemButtonModel = itemModel;
    });
    t.lootDisplayer = lootDisplayer;

    Popups::Popup& pass = b.MakePopup(root, "PassPopup", {1200, 880}, w);
    b.Title(*w, Keys::PassTitle, "Passer l'épreuve ?", "\u00BB", kNeutral);
    b.Message(*w, Keys::PassMessage, "Vous continuerez l'aventure sans les récompenses de cette épreuve.", -300, 240);
    Button& passConfirm = b.ActionButton(*w, "ConfirmButton", Keys::PassConfirm, "Passer", {0.5f, 0}, {-270, 130}, {480, 150}, kAccentDark);
    Button& passCancel = b.ActionButton(*w, "CancelButton", Keys::PassCancel, "Continuer", {0.5f, 0}, {270, 130}, {480, 150}, kGood);
    passCancel.onClick.AddConfiguredListener([p = Ref<Popups::Popup>(pass)] { if (p) p->LaunchHide(); });
    passButton.onClick.AddConfiguredListener([p = Ref<Popups::Popup>(pass)] { if (p) p->DisplayPopup(); });

    // A popup missing from this list would not bring up the black screen when it alone is open.
    blackScreens.popups = {tuto, win, lose, loot, pass};
    // None of the five is marked here to be displayed on awake, so with these settings the first
    // frame hides them all and with them the black screen.
    auto& popups = root.AddComponentWith<Popups::PopupInitializer>([&](Popups::PopupInitializer& i) {
        i.tutoPopup = tuto;
        i.winPopup = win;
        i.losePopup = lose;
        i.lootPopup = loot;
        i.passPopup = pass;
    });
    t.popups = popups;

    // The item description the loot entries open: the inventory screen's card, over the popups.
    RectTransform& inventoryPart = UI::CreateFill(root, "Inventory");
    // Without a current TemplateSource the card is built with a null inventory.
    auto& inventoryScreen = Orvik::Inventory::BuildInventoryScreen(inventoryPart.GetGameObject(),
                                                                   TemplateSource::Current() ? TemplateSource::Current()->SharedInventory() : nullptr,
                                                                   {b.Tr("inventory-title", "Inventaire"), b.Tr("inventory-back", "Retour")});
    lootDisplayer.linkedInventory = inventoryScreen;
    // The labels join the language list only if both were found, since both are dereferenced.
    if (auto labels = Orvik::Inventory::FindInventoryScreenLabels(inventoryPart.GetGameObject()); labels.title && labels.back)
        b.localized.insert(b.localized.end(), {{*labels.title, "inventory-title"}, {*labels.back, "inventory-back"}});
    t.inventory = inventoryScreen;

    // The last full-screen part to be made, so while active it covers the popups and the inventory
    // card as well.
    RectTransform& loading = UI::CreateFill(root, "Loading");
    UI::AddImage(loading, Color::Rgba8(16, 32, 42, 235));
    Text& loadingText = UI::AddText(UI::CreateRect(loading.GetGameObject(), "Text", {0.5f, 0.5f}, {0, 0}, {1000, 160}), b.Tr("loading-scene", "Chargement..."),
                                    72, TextAnchor::MiddleCenter, kCream);
    b.localized.push_back({loadingText, "loading-scene"});
    loadingText.fontStyle = FontStyle::Bold;
    loading.GetGameObject().SetActive(false);
    lootDisplayer.loadingCanvas = loading.GetGameObject();

    Ref<Popups::LootDisplayer> lootRef(lootDisplayer);
    // Runs in addition to the listener that closes the win popup; true reports a win, and giving
    // up reports false.
    winContinue.onClick.AddConfiguredListener([lootRef] { if (lootRef) lootRef->GameEnded(true); });
    giveUp.onClick.AddConfiguredListener([lootRef] { if (lootRef) lootRef->GameEnded(false); });
    // Passing moves on like a win, without the scene's coins and loot.
    passConfirm.onClick.AddConfiguredListener([lootRef, p = Ref<Popups::Popup>(pass)] {
        // Hidden at once, without the closing animation and without onHideEvent, because the
        // loading screen takes its place.
        if (p) p->HidePopup();
        if (!lootRef) return;
        if (GameObject* l = lootRef->loadingCanvas.Get()) l->SetActive(true);
        if (lootRef->SceneHistory) lootRef->SceneHistory->SceneSucceded();
    });

    // The initializer comes first: the scene's settings (the timer's duration) must be applied
    // before the references connect the timer to the game.
    auto& initializer = root.AddComponentWith<TemplateInitializer>([&](TemplateInitializer& i) {
        // Copies what has been recorded so far; a caption or picture made after this would keep
        // its built-in look.
        for (auto& slot : t.images) i.ListOfImageReference.emplace_back(slot.image, slot.key);
        for (auto& slot : t.texts) i.ListOfTextReference.emplace_back(slot.text, slot.key);
    });
    auto& refs = root.AddComponentWith<TemplateAssetsReferences>([&](TemplateAssetsReferences& r) {
        r.LinkedGame = game;
        r.popup = popups;
        r.LootDisplayer = lootDisplayer;
        r.PassPopupValidateButton = passConfirm;
        r.TutorialButton = tutorialButton.GetGameObject();
        r.PassButton = passButton.GetGameObject();
        r.timer = timer;
        r.ErrorPanel = errorPanel.GetGameObject();
        r.Errors = errors.errors;
    });
    // Set afterwards because the references are created second to keep the order explained above,
    // so they did not exist when the initializer was configured.
    initializer.TemplateAssetsReferences = refs;
    t.references = refs;
    t.initializer = initializer;

    // The values are matched by position, and neighbours share a type: five popups, then a run of
    // buttons. Swapping two of them would still compile and hand out the wrong control.
    t.controls = {tuto, win, lose, loot, pass, play, retry, giveUp, winContinue, lootContinue, tutorialButton, passButton,
                  passConfirm, passCancel, tutorialText, errorPanel.GetGameObject(), loading.GetGameObject()};
    // A copy is kept on a component of the root, so that FindSceneTemplate can reach the controls
    // from the world alone, after the returned SceneTemplate is gone.
    root.AddComponentWith<SceneTemplateControls>([&](SceneTemplateControls& c) { c.refs = t.controls; });
    // Added only when an interface language is known; otherwise the labels keep the words they
    // were built with.
    if (b.world && !Orvik::Utility::InterfaceLanguage(*b.world).empty())
        root.AddComponentWith<Orvik::Dialog::LocalizedUITexts>([&](Orvik::Dialog::LocalizedUITexts& l) { l.textToGetFromXml = b.localized; });
    return t;
}

// Returns null when the world holds no template. The pointer leads into the component, so it must
// not be kept longer than the template's objects.
const SceneTemplateRefs* FindSceneTemplate(const World& world) {
    const auto* controls = world.FindObjectOfType<SceneTemplateControls>(true);
    return controls ? &controls->refs : nullptr;
}

// Builds the template on an object that is not put into a world here, with a plain MiniGame to
// connect to. The prefab owns the whole tree through `root`, and `initializer` refers into that
// tree, so it is of use only as long as the root exists.
TemplatePrefab MakeTemplatePrefab() {
    TemplatePrefab prefab;
    prefab.root = std::make_unique<GameObject>("TemplatePrefab");
    prefab.root->AddComponent<RectTransform>();
    MiniGame& game = prefab.root->AddComponent<MiniGame>();
    SceneTemplate parts = BuildSceneTemplate(*prefab.root, game);
    // The other references in `parts` end with this function; the components under the root hold
    // their own.
    prefab.initializer = parts.initializer;
    return prefab;
}

}  // namespace Orvik::MiniGames
