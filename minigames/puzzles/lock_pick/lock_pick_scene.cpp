// The two scenes in code: the lock's row of pins, and the selection's scrolled grid, each with its
// question (a text the scene record may replace) and its validate button above the template.
#include <array>

#include "configuration/scenario_updater.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/stretch.h"
#include "minigames/framework/touch_feedback.h"
#include "minigames/puzzles/lock_pick/lock_pick_game.h"
#include "minigames/puzzles/lock_pick/selection_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::LockPick {
namespace {
using namespace Engine;
using Orvik::MiniGames::ClickableItem;
using Orvik::MiniGames::ClickableItemData;
using Orvik::MiniGames::Lock;
using Orvik::MiniGames::LockData;
using Orvik::MiniGames::LockPickGame;
using Orvik::MiniGames::LockState;
using Orvik::MiniGames::SelectionGame;
using Orvik::MiniGames::TintedDisc;

constexpr Color kWood = Color::Rgba8(58, 40, 30);
constexpr Color kBrass = Color::Rgba8(214, 170, 82);
constexpr Color kSlot = Color::Rgba8(30, 22, 18);
constexpr Color kInk = Color::Rgba8(250, 240, 220);
// This many columns are built whatever the data holds. DefaultLocks fills three, and a record may
// fill up to six; this builder makes no bar for a seventh entry.
constexpr int kMaxLocks = 6;
// The slot's height and the bars' drag range both come from this value, so the heights in
// DefaultLocks have to be checked again when it changes.
constexpr float kSlotHeight = 700;

// The question above the game, filled from the scene's text asset of `key` when it has one.
Text& Question(GameObject& root, const std::string& key, const std::string& text, float y, ScenarioUpdater& updater) {
    RectTransform& rect = Orvik::MiniGames::StretchAcross(UI::CreateRect(root, "Question", {0.5f, 1}, {0, y}, {1300, 220}), 40);
    UI::Rounded(UI::AddImage(rect, Color::Rgba8(0, 0, 0, 110)), 40);
    Text& label = UI::AddText(UI::CreateFill(rect.GetGameObject(), "Text", 30), text, 54, TextAnchor::MiddleCenter, kInk);
    // A scenario text may be much longer than the default one, so the label may shrink from 54
    // down to 30 to stay inside the box.
    label.bestFit = true;
    label.minSize = 30;
    // Registers the label under its key, which is how the updater can put the scenario's text in
    // place of the default. A label left out of this list would keep the text given here.
    updater.items.push_back({key, label, 0});
    return label;
}

Button& Validate(GameObject& root, float y, const std::function<void()>& onClick) {
    // The button is created without a caption; the wording comes from the interface text under
    // this key, with "Valider" given alongside it.
    Button& b = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "Validate", "", {0.5f, 0}, {0, y}, {560, 170}, Color::Rgba8(60, 150, 90)),
                                                    "lock-pick-validate", "Valider");
    UI::Rounded(*b.GetComponent<Image>(), 60);
    if (auto* t = b.GetGameObject().GetComponentInChildren<Text>()) {
        t->fontSize = 64;
        t->fontStyle = FontStyle::Bold;
    }
    b.onClick.AddConfiguredListener(onClick);
    return b;
}

// The authored pins when no record replaces them: three, each with its own height and weight.
std::vector<LockData> DefaultLocks() {
    // Each entry reads state, start, friction point, tolerance, resistance. The first bar starts
    // at -250, the lowest height the drag range allows, and has its friction point at 140.
    // Friction points must stay between -250 and 250, or the bar could not be brought to them.
    return {{LockState::LOCKED, -250, 140, 40, 1.5f}, {LockState::LOCKED, -250, -20, 40, 2}, {LockState::LOCKED, -250, 210, 40, 1.2f}};
}

void BuildLockPick(GameObject& root, const GameSceneOptions& options, ScenarioUpdater& updater) {
    auto& game = root.AddComponent<LockPickGame>();
    // BuildScene gets the game back through this reference and dereferences it without a test, so
    // it has to be set before this function returns.
    updater.game = game;
    Question(root, "text-question-lockpick", "Crochetez la serrure du coffre : ouvrez chaque goupille.", -420, updater);
    RectTransform& row = UI::CreateRect(root, "Locks", {0.5f, 0.5f}, {0, options.landscape ? -60.f : -20.f}, {1300, 1000});
    if (!options.landscape) Orvik::MiniGames::StretchAcross(row, 40);
    UI::Rounded(UI::AddImage(row, kWood), 60);
    // The three pictures of an indicator: closed, open, and "not there yet" while dragging.
    auto indicator = [&](const char* name, Color color, float x) -> Image& {
        // Each of these objects only carries a sprite here: it is tiny, placed off the corner and
        // switched off. The lamps below take their first sprite from LockedIndicator, and the
        // solver recognises an open pin by comparing its lamp with UnlockIndicator's sprite.
        RectTransform& r = UI::CreateRect(root, name, {0, 0}, {x, -400}, {10, 10});
        Image& image = UI::AddImage(r, Color::White(), TintedDisc(128, color));
        r.GetGameObject().SetActive(false);
        return image;
    };
    game.LockedIndicator = indicator("LockedIndicator", Color::Rgba8(200, 60, 50), 0);
    game.UnlockIndicator = indicator("UnlockIndicator", Color::Rgba8(80, 210, 100), 20);
    game.WrongIndicator = indicator("WrongIndicator", Color::Rgba8(240, 170, 40), 40);
    // 700 / 2 - 100 gives a range of -250 to 250. The 100 is half the bar's height of 200, so at
    // either limit the bar's edge just meets the end of the slot (250 + 100 = 350).
    game.DragLimit = {-kSlotHeight / 2 + 100, kSlotHeight / 2 - 100};
    game.rowWidth = 0;  // the row's own width
    for (int i = 0; i < kMaxLocks; ++i) {
        // The columns are all created on the same spot in the middle of the row; their x is left
        // for the game to set once it knows how many take part.
        RectTransform& column = UI::CreateRect(row.GetGameObject(), "Lock" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {190, 960});
        RectTransform& lamp = UI::CreateRect(column.GetGameObject(), "Indicator", {0.5f, 1}, {0, -90}, {130, 130});
        Image& lampImage = UI::AddImage(lamp, Color::White(), game.LockedIndicator->sprite);
        // Measured from the column's bottom, the slot's centre is at 350 + 40 = 390, so it runs
        // from 40 to 740. The lamp is centred at 960 - 90 = 870 and reaches down to 805, which
        // leaves 65 units between the two.
        RectTransform& slot = UI::CreateRect(column.GetGameObject(), "Slot", {0.5f, 0}, {0, kSlotHeight / 2 + 40}, {120, kSlotHeight});
        UI::Rounded(UI::AddImage(slot, kSlot), 50);
        // The bar hangs from the slot and is anchored at its centre, so an anchored y of 0 is the
        // middle of the slot. DragLimit and the heights in LockData are measured from there, and
        // the solver uses this parent to turn a height into a world position.
        RectTransform& bar = UI::CreateRect(slot.GetGameObject(), "Bar", {0.5f, 0.5f}, {0, 0}, {150, 200});
        UI::Rounded(UI::AddImage(bar, kBrass), 30);
        RectTransform& grip = UI::CreateRect(bar.GetGameObject(), "Grip", {0.5f, 0.5f}, {0, 0}, {90, 14});
        // The grip is decoration: with raycasts off, a finger placed on it lands on the bar's own
        // image, whose object carries the Lock and its drag handlers.
        UI::Rounded(UI::AddImage(grip, Color::Rgba8(120, 90, 40)), 7).raycastTarget = false;
        Lock& lock = bar.GetGameObject().AddComponent<Lock>();
        lock.Bar = bar;
        lock.Indicator = lampImage;
        // Locks and columns are filled in the same pass, so one index means the same pin in both
        // lists. Keep them in step when changing this loop.
        game.Locks.emplace_back(lock);
        game.columns.emplace_back(column);
    }
    game.data = DefaultLocks();
    // The listener holds a Ref and tests it, so a click does nothing when the game is no longer
    // there.
    Button& validate = Validate(root, 190, [g = Ref<LockPickGame>(game)] {
        if (g) g->CheckVictory();
    });
    game.validateButton = validate.GetGameObject();
}

// The authored choices when no record replaces them: shapes, the round ones being right.
std::vector<ClickableItemData> DefaultItems() {
    const std::array<Color, 6> colors{Color::Rgba8(230, 90, 80), Color::Rgba8(90, 160, 230), Color::Rgba8(250, 200, 70),
                                      Color::Rgba8(120, 200, 120), Color::Rgba8(190, 120, 220), Color::Rgba8(240, 140, 60)};
    std::vector<ClickableItemData> out;
    // Items 0, 2 and 4 are the right ones and get 0 as the last argument of TintedDisc; items 1, 3
    // and 5 are wrong and get 44. Shape and answer come from the same parity test, so they must
    // change together, along with the question asked in BuildSelection.
    for (size_t i = 0; i < colors.size(); ++i) out.push_back({TintedDisc(220, colors[i], i % 2 == 0 ? 0 : 44), i % 2 == 0});
    return out;
}

void BuildSelection(GameObject& root, const GameSceneOptions& options, ScenarioUpdater& updater) {
    auto& game = root.AddComponent<SelectionGame>();
    updater.game = game;
    Question(root, "text-question-selectiongame", "Cochez tous les disques pleins.", -420, updater);
    const Vector2 viewSize = options.landscape ? Vector2{1800, 900} : Vector2{1300, 1200};
    RectTransform& view = UI::CreateRect(root, "ScrollView", {0.5f, 0.5f}, {0, options.landscape ? -40.f : -120.f}, viewSize);
    if (!options.landscape) Orvik::MiniGames::StretchAcross(view, 40);
    UI::Rounded(UI::AddImage(view, Color::Rgba8(255, 255, 255, 40)), 40);
    RectTransform& viewport = UI::CreateFill(view.GetGameObject(), "Viewport", 10);
    // The mask needs an image to define the area it clips to; showMaskGraphic then keeps that
    // white image itself from being drawn.
    UI::AddImage(viewport, Color::White());
    viewport.GetGameObject().AddComponentWith<Mask>([](Mask& m) { m.showMaskGraphic = false; });
    RectTransform& grid = UI::CreateRect(viewport.GetGameObject(), "ItemsGrid", {0.5f, 0.5f}, {0, 0}, {0, viewSize.y});
    // Anchored to both sides, the grid takes the viewport's width, and a sizeDelta.x of 0 adds
    // nothing to it. Vertically it is anchored to the middle, so sizeDelta.y is its real height.
    // SelectionGame::SetContent relies on both when it sizes and places the grid.
    grid.SetAnchors({0, 0.5f}, {1, 0.5f});
    grid.sizeDelta = {0, viewSize.y};
    grid.GetGameObject().AddComponentWith<GridLayoutGroup>([](GridLayoutGroup& g) {
        g.cellSize = {340, 340};
        g.spacing = {36, 36};
        g.padding = {30, 30, 30, 30};
        g.childAlignment = TextAnchor::UpperCenter;
    });
    view.GetGameObject().AddComponentWith<ScrollRect>([&](ScrollRect& s) {
        s.content = grid;
        s.viewport = viewport;
        s.horizontal = false;
        s.movementType = ScrollRect::MovementType::Clamped;
    });
    // ScrollView receives the inner viewport, not the object named "ScrollView": the masked area
    // is what counts as visible when SetContent computes the height and when the solver checks
    // that an item shows whole.
    game.ScrollView = viewport;
    game.ItemsGrid = grid;
    // The box and the tick every item shows.
    RectTransform& zone = UI::CreateRect(root, "CheckZone", {0, 0}, {0, -400}, {10, 10});
    // As with the lock's indicators, these two inactive objects only supply sprites, which
    // SetContent hands to each item it builds.
    game.CheckZone = UI::AddImage(zone, Color::White(), TintedDisc(96, Color::White(), 10));
    zone.GetGameObject().SetActive(false);
    RectTransform& mark = UI::CreateRect(root, "CheckMark", {0, 0}, {20, -400}, {10, 10});
    game.CheckMark = UI::AddImage(mark, Color::White(), TintedDisc(96, Color::Rgba8(70, 190, 90)));
    mark.GetGameObject().SetActive(false);
    // SetContent calls this once per data entry. The images are created without sprites here and
    // get them from ClickableItem::Initialize straight afterwards.
    game.makeItem = [g = Ref<SelectionGame>(game)](GameObject& parent, int index) -> ClickableItem& {
        Button& b = UI::CreateButton(parent, "Item" + std::to_string(index), "", {0.5f, 0.5f}, {0, 0}, {340, 340},
                                     Color::Rgba8(250, 245, 235));
        UI::Rounded(*b.GetComponent<Image>(), 36);
        if (auto* label = b.GetGameObject().GetComponentInChildren<Text>()) label->GetGameObject().SetActive(false);
        GameObject& o = b.GetGameObject();
        auto& item = o.AddComponent<ClickableItem>();
        RectTransform& picture = UI::CreateFill(o, "Item", 30);
        item.Item = UI::AddImage(picture);
        item.Item->preserveAspect = true;
        // The picture, the box and the tick's image ignore raycasts, so that a tap on them reaches
        // the button underneath.
        item.Item->raycastTarget = false;
        RectTransform& box = UI::CreateRect(o, "CheckZone", {1, 1}, {-60, -60}, {96, 96});
        item.checkZone = UI::AddImage(box);
        item.checkZone->raycastTarget = false;
        // The tick sits inside the box and carries its glyph as a child, so switching this one
        // object on or off shows or hides the whole mark and leaves the box in place.
        RectTransform& tick = UI::CreateRect(box.GetGameObject(), "CheckMark", {0.5f, 0.5f}, {0, 0}, {96, 96});
        item.checkMark = UI::AddImage(tick);
        item.checkMark->raycastTarget = false;
        UI::AddText(UI::CreateFill(tick.GetGameObject(), "Tick"), "\xE2\x9C\x93", 72, TextAnchor::MiddleCenter, Color::White());
        b.onClick.AddConfiguredListener([i = Ref<ClickableItem>(item)] {
            if (i) i->ClickOnItem();
        });
        (void)g;
        return item;
    };
    game.data = DefaultItems();
    Button& validate = Validate(root, 190, [g = Ref<SelectionGame>(game)] {
        if (g) g->CheckClickedItems();
    });
    game.validateButton = validate.GetGameObject();
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(38, 30, 44));
    // The updater comes first because both builders register their question and their game with
    // it.
    auto& updater = root.AddComponent<ScenarioUpdater>();
    // Any type other than the selection's builds the lock, so an unknown or empty type gives a
    // lock pick scene.
    const bool selection = options.type == kSelectionType;
    Orvik::MiniGames::MiniGame* game = nullptr;
    if (selection) {
        BuildSelection(root, options, updater);
    } else {
        BuildLockPick(root, options, updater);
    }
    game = updater.game.Get();
    Orvik::MiniGames::TemplateOptions t;
    t.tutorialText = std::string(selection ? kSelectionTutorial : kLockTutorial);
    t.tutorialTextKey = std::string(selection ? kSelectionTutorialKey : kLockTutorialKey);
    t.landscape = options.landscape;
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, *game, t);
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    // Only the lock has an error allowance. In the selection a single wrong validation already
    // loses, through CheckClickedItems.
    if (!selection) {
        game->canHaveError = true;
        game->maximumErrors = 8;
    }
}

}  // namespace Rovanter::LockPick
