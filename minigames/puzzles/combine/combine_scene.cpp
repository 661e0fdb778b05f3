// The inn's kitchen: the dish to make at the top, the pot (or a row of bowls) in the middle with
// what went in shown above it, the combine and empty buttons, and the ingredients below.
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "engine/ui/selectable.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/combine/combine_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Combine {
namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

constexpr Color kWall = Color::Rgba8(70, 48, 36);
constexpr Color kTable = Color::Rgba8(124, 84, 52);
constexpr Color kIron = Color::Rgba8(46, 44, 48);

// What the scene shows before (or without) a scene record: a soup of three of the symbols, in
// any order, and two decoys.
void DefaultContent(CombineGame& game) {
    // Kinds 0 to 2 become the recipe, quantity 1 at positions 1 to 3. Kinds 3 and 4 are decoys:
    // kind 3 gets the name "false", quantity 0 and position 0.
    CombineGameData data;
    data.TargetedComponent.Name = "La soupe";
    data.IsOrdered = false;
    for (int kind = 0; kind < 5; ++kind) {
        ComponentData c;
        c.Sprite = Drawn::Symbol(kind, 200);
        c.IsRight = kind < 3;
        // Both decoys share the name "false", so they differ by sprite and not by name.
        c.Name = c.IsRight ? Drawn::SymbolName(kind) : "false";
        c.Quantity = c.IsRight ? 1 : 0;
        c.Position = c.IsRight ? kind + 1 : 0;
        data.Components.push_back(c);
    }
    game.SetGameContent(data);
}

GameObject& ButtonTemplate(GameObject& root) {
    // The tile has the size of a grid cell, 280 by 280. It stays inactive, so the template itself
    // is neither shown nor dragged.
    RectTransform& tile = UI::CreateRect(root, "ComponentTemplate", {0.5f, 0.5f}, {0, 0}, {280, 280});
    GameObject& o = tile.GetGameObject();
    o.SetActive(false);
    UI::Rounded(UI::AddImage(tile, Color::Rgba8(255, 246, 226, 90)), 40);
    Image& picture = UI::AddImage(UI::CreateFill(o, "Picture", 8));
    // The picture covers most of the tile and lets presses through, so they land on the tile,
    // which carries the ComponentButton.
    picture.raycastTarget = false;
    o.AddComponentWith<Collider2D>([](Collider2D& c) { c.isTrigger = true; });
    o.AddComponentWith<ComponentButton>([&](ComponentButton& b) {
        b.componentImage = picture;
        b.dragSize = 1.2f;
    });
    return o;
}

// The pot: an iron cauldron on the fire.
RectTransform& Pot(GameObject& parent, Vector2 at) {
    RectTransform& pot = UI::CreateRect(parent, "Pot", {0.5f, 0.5f}, at, {600, 420});
    UI::AddImage(pot, kIron, Shapes::Disc(256)).raycastTarget = false;
    // Broth and rim are anchored to the pot's top edge, so their offsets count down from there and
    // hold if the pot's height changes.
    RectTransform& broth = UI::CreateRect(pot.GetGameObject(), "Broth", {0.5f, 1}, {0, -70}, {520, 110});
    UI::AddImage(broth, Color::Rgba8(150, 110, 60), Shapes::Disc(256)).raycastTarget = false;
    RectTransform& rim = UI::CreateRect(pot.GetGameObject(), "Rim", {0.5f, 1}, {0, -40}, {600, 40});
    UI::Rounded(UI::AddImage(rim, Color::Rgba8(90, 88, 96)), 20).raycastTarget = false;
    // The fire under it.
    for (int i = 0; i < 3; ++i) {
        // The flames stand at -110, 0 and 110 from the pot's middle. The pot is 420 high, so 215
        // down puts their centres 5 units below its lower edge and their upper parts behind it.
        RectTransform& flame = UI::CreateRect(parent, "Flame", {0.5f, 0.5f}, {at.x + (static_cast<float>(i) - 1) * 110, at.y - 215}, {90, 80});
        UI::AddImage(flame, i == 1 ? Color::Rgba8(250, 190, 60) : Color::Rgba8(230, 110, 40), Shapes::Disc(128)).raycastTarget = false;
    }
    pot.GetGameObject().AddComponentWith<Collider2D>([](Collider2D& c) { c.isTrigger = true; });
    // The flames were created after the pot and would be drawn over it; moving the pot to the end
    // of its siblings puts it in front.
    pot.GetGameObject().SetAsLastSibling();
    return pot;
}
}  // namespace

void BuildSceneWith(Engine::Scene& scene, const GameSceneOptions& options, int slotCount) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait,
                                      options.landscape ? 1.0f : 0.0f);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), kWall).raycastTarget = false;
    RectTransform& table = UI::CreateRect(root, "Table", {0.5f, 0.5f}, {0, -620}, {1480, 740});
    UI::Rounded(UI::AddImage(table, kTable), 40).raycastTarget = false;
    // The game sits on the root and is added before the widgets, because the code below hands each
    // of them to its fields as it is built.
    auto& game = root.AddComponent<CombineGame>();
    // Zero or a negative count means the single pot. The flag picks the branch below, and the
    // solver reads it to choose its drop targets.
    game.hasOneSlot = slotCount <= 0;

    // The dish to make.
    RectTransform& card = UI::CreateRect(root, "Order", {0.5f, 0.5f}, {0, 665}, {1200, 200});
    UI::Rounded(UI::AddImage(card, Color::Rgba8(250, 240, 220)), 30).raycastTarget = false;
    // Both captions start empty here; the game holds references to them so their text can follow
    // the content.
    Text& title = UI::AddText(UI::CreateRect(card.GetGameObject(), "Target", {0.5f, 0.5f}, {0, 22}, {1140, 100}), "", 68,
                              TextAnchor::MiddleCenter, Color::Rgba8(90, 44, 24));
    title.fontStyle = FontStyle::Bold;
    title.raycastTarget = false;
    game.targetCaption = title;
    Text& hint = UI::AddText(UI::CreateRect(card.GetGameObject(), "Order hint", {0.5f, 0.5f}, {0, -58}, {1140, 56}), "", 40,
                             TextAnchor::MiddleCenter, Color::Rgba8(130, 90, 60));
    hint.raycastTarget = false;
    game.orderHint = hint;

    // The pot with what went in above it, or the row of bowls.
    if (game.hasOneSlot) {
        RectTransform& pot = Pot(root, {0, 230});
        auto& slot = pot.GetGameObject().AddComponent<ComponentSlot>();
        // The pot is the only entry in slots, so in this mode slots.front() is the drop target for
        // every component.
        game.slots.emplace_back(slot);
        RectTransform& row = UI::CreateRect(root, "Added", {0.5f, 0.5f}, {0, 490}, {1300, 120});
        // A cell and its gap take 124 units. Ten pictures need 10 * 110 + 9 * 14 = 1226 and fit
        // the 1300 wide row; eleven would need 1350.
        auto& grid = row.GetGameObject().AddComponentWith<GridLayoutGroup>([](GridLayoutGroup& g) {
            g.cellSize = {110, 110};
            g.spacing = {14, 0};
            g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
            g.constraintCount = 1;
            g.childAlignment = TextAnchor::MiddleCenter;
        });
        auto& list = row.GetGameObject().AddComponentWith<DisplayListOfComponent>([&](DisplayListOfComponent& d) {
            d.GridLayout = grid;
            d.CombineGame = game;
        });
        // The list follows the game only through these two events: one adds a picture, the other
        // clears the row. The listeners hold a Ref and test it, so a call after the list is gone
        // does nothing.
        game.OnComponentAdded.AddConfiguredListener([l = Ref<DisplayListOfComponent>(list)](const CombineComponent& c) {
            if (l) l->AddComponentToList(c);
        });
        game.OnResetRecipe.AddConfiguredListener([l = Ref<DisplayListOfComponent>(list)] {
            if (l) l->ResetList();
        });
    } else {
        // The row of bowls is kept within 1400 units. Four bowls could have 350 each but are held
        // to 300; five get 1400 / 5 = 280.
        const float step = std::min(300.0f, 1400.0f / static_cast<float>(slotCount));
        for (int i = 0; i < slotCount; ++i) {
            // Centres the row on x = 0. Four bowls at step 300 stand at -450, -150, 150 and 450.
            // The halving is done in float, since an integer 3 / 2 would shift an even row
            // sideways.
            const float x = (static_cast<float>(i) - static_cast<float>(slotCount - 1) / 2) * step;
            // A bowl is 40 units narrower than the step, which leaves that gap between neighbours.
            RectTransform& bowl = UI::CreateRect(root, "Bowl", {0.5f, 0.5f}, {x, 250}, {step - 40, step - 40});
            UI::AddImage(bowl, Color::Rgba8(236, 220, 190), Shapes::Disc(256, 14)).raycastTarget = false;
            bowl.GetGameObject().AddComponentWith<Collider2D>([](Collider2D& c) { c.isTrigger = true; });
            // Clear until there is something to show, as an image without a sprite would otherwise
            // appear as a plain block.
            Image& shown = UI::AddImage(UI::CreateFill(bowl.GetGameObject(), "Shown", 30), Color::Clear());
            shown.raycastTarget = false;
            auto& slot = bowl.GetGameObject().AddComponentWith<ComponentSlot>([&](ComponentSlot& s) { s.ComponentImage = shown; });
            game.slots.emplace_back(slot);
        }
    }

    // The combine and empty buttons.
    Button& combine = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "Combine", "", {0.5f, 0.5f}, {180, -130}, {560, 150}, Color::Rgba8(200, 120, 40)), "combine-mix", "Mélanger");
    combine.onClick.AddConfiguredListener([g = Ref<CombineGame>(game)] {
        if (g) g->CombineComponents();
    });
    Button& empty = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "Empty", "", {0.5f, 0.5f}, {-320, -130}, {340, 150}, Color::Rgba8(110, 90, 80)), "combine-empty", "Vider");
    empty.onClick.AddConfiguredListener([g = Ref<CombineGame>(game)] {
        // Emptying is accepted only during play and with content that was not refused, so a press
        // after a win leaves the recipe as it is.
        if (g && g->State() == GameState::PLAY && !g->IsRefused()) g->ResetRecipe();
    });
    game.combineButton = combine;

    // The ingredients on the table.
    RectTransform& components = UI::CreateRect(table.GetGameObject(), "Components", {0.5f, 0.5f}, {0, 0}, {1420, 700});
    game.componentGrid = components.GetGameObject().AddComponentWith<GridLayoutGroup>([](GridLayoutGroup& g) {
        // Two rows take 2 * 280 + 40 = 600 of the 700 units of height. Four columns take 1240 of
        // the 1420 of width, so eight tiles fit at this size and a fifth column would not.
        g.cellSize = {280, 280};
        g.spacing = {40, 40};
        g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
        g.constraintCount = 2;
        g.childAlignment = TextAnchor::MiddleCenter;
    });
    // The template hangs from the root and not from the grid, so it is not one of the grid's
    // children.
    game.componentButtonTemplate = ButtonTemplate(root);
    // Created after the table, pot and buttons, so a button carried in this layer passes in front
    // of them.
    game.carryLayer = UI::CreateFill(root, "Carried");

    auto& source = root.AddComponent<AudioSource>();
    game.audioSource = source;
    // A right recipe reaches the win through this listener. The sound is optional: without a clip
    // the victory still counts and nothing is played.
    game.onCraftSucceed.AddConfiguredListener([g = Ref<CombineGame>(game)] {
        if (!g) return;
        g->SetVictory();
        if (auto* s = g->audioSource.Get(); s && s->clip) s->Play();
    });


    // The content goes in once slots, captions, grid, template and carry layer are set, because
    // SetGameContent works on a game that is already wired. Moving it up would hand content to
    // empty references.
    DefaultContent(game);
    TemplateOptions t;
    t.tutorialText = std::string(kTutorialText);
    t.tutorialTextKey = std::string(kTutorialTextKey);
    t.landscape = options.landscape;
    auto parts = BuildSceneTemplate(root, game, t);
    // The popup exists only once the template has been built, so its flag can't be set earlier.
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) { BuildSceneWith(scene, options, 0); }

}  // namespace Rovanter::Combine
