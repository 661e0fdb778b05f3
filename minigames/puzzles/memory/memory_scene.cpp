/*
 * Builds the memory scene in code: background, caption, table, grid and the hidden card from which
 * the dealt ones are copied. BuildScene lays out the canvas first, then adds the game, gives it
 * the grid, the caption and the drawn pictures, and deals once. The common scene template is put
 * around the game at the end. A scene record can later replace the pictures and sizes through
 * Configure, which deals again.
 */
#include <cmath>

#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/memory/memory_card.h"
#include "minigames/puzzles/memory/memory_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Memory {
namespace {
using namespace Engine;
using Orvik::MiniGames::CardCategory;
using Orvik::MiniGames::MemoryCard;
using Orvik::MiniGames::MemoryGame;

constexpr Color kFelt = Color::Rgba8(24, 74, 64);
constexpr Color kTable = Color::Rgba8(16, 54, 47);

using namespace Orvik::MiniGames::Drawn;

// The authored back: a deep blue card with a gold frame and a diamond.
SpritePtr CardBackPicture() {
    constexpr int w = 240, h = 280;
    const Color blue = Color::Rgba8(34, 56, 110), gold = Color::Rgba8(226, 188, 96);
    return Picture(w, h, [=](float x, float y) {
        // Moves the origin to the middle of the card, so that the shapes below can be symmetric:
        // the corner (0, 0) becomes (-120, -140).
        const float cx = x - w / 2.0f, cy = y - h / 2.0f;
        const float outer = RoundedBox(cx, cy, w / 2.0f - 1, h / 2.0f - 1, 22);
        Color c = Over(Color::Clear(), blue, Cover(outer));
        const float frame = std::abs(RoundedBox(cx, cy, w / 2.0f - 16, h / 2.0f - 16, 12)) - 3;
        c = Over(c, gold, Cover(frame) * Cover(outer));
        // Runs from -60 at the centre to 0 on the diamond's edge, which lies 62 to each side and
        // 78 up and down.
        const float diamond = (std::abs(cx) / 62 + std::abs(cy) / 78 - 1) * 60;
        c = Over(c, gold, Cover(std::abs(diamond) - 3));
        // Adding 18 moves the zero line inwards to 1 - 18/60 = 0.7 of the diamond, so the paler
        // filling stays clear of the gold outline.
        return Over(c, gold, Cover(diamond + 18) * 0.55f);
    });
}

std::vector<CardCategory> AuthoredCategories() {
    std::vector<CardCategory> out;
    for (int kind = 0; kind < kSymbols; ++kind) out.push_back({"ct" + std::to_string(kind), Symbol(kind)});
    return out;
}

MemoryCard& BuildCardTemplate(GameObject& parent, Vector2 size) {
    RectTransform& rect = UI::CreateRect(parent, "CardTemplate", {0.5f, 0.5f}, {0, 0}, size);
    GameObject& o = rect.GetGameObject();
    Image& back = UI::AddImage(rect);
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = back;
    button.colors.pressedColor = Color::Rgba8(190, 200, 230);
    Image& face = UI::AddImage(UI::CreateFill(o, "Face", 12));
    face.preserveAspect = true;
    // Face and glow let the pointer through, so a tap on the picture still reaches the button's
    // own image beneath.
    face.raycastTarget = false;
    Image& glow = UI::AddImage(UI::CreateFill(o, "Glow", 12));
    glow.preserveAspect = true;
    glow.raycastTarget = false;
    glow.GetGameObject().SetActive(false);
    MemoryCard& card = o.AddComponent<MemoryCard>();
    card.Back = back;
    card.categoryimage = face;
    card.glow = glow;
    // The reference is tested at the click and not when the listener is added, so a card that is
    // gone by then is not called.
    button.onClick.AddConfiguredListener([c = Ref<MemoryCard>(card)] {
        if (c) c->ClickOnCard();
    });
    o.SetActive(false);
    return card;
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Felt"), kFelt);
    RectTransform& titleRect = UI::CreateRect(root, "Title", {0.5f, 1}, {0, -268}, {0, 110});
    titleRect.SetAnchors({0, 1}, {1, 1});
    // The offsets span 110 units around -268, the same band as the rectangle created above, but
    // now stretched to the screen's width with 50 left free on each side.
    titleRect.SetOffsets({50, -323}, {-50, -213});
    Text& title = Orvik::Utility::FollowInterfaceText(UI::AddText(titleRect, "", 64, TextAnchor::MiddleCenter, Color::Rgba8(246, 236, 210)), "memory-title", "Retrouvez les paires");
    title.bestFit = true;
    // The table takes the screen's height below the caption; the cards keep their size in it.
    RectTransform& table = UI::CreateRect(root, "Table", {0.5f, 0.5f}, {0, 0}, {0, 0});
    table.SetAnchors({0, 0}, {1, 1});
    // The upper edge lies 340 below the top of the screen, 17 below the caption's lower edge at
    // 323.
    table.SetOffsets({40, 70}, {-40, -340});
    UI::Rounded(UI::AddImage(table, kTable), 36);
    RectTransform& gridRect = UI::CreateFill(table.GetGameObject(), "Grid", 20);
    auto& grid = gridRect.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.childAlignment = TextAnchor::MiddleCenter;
    grid.spacing = {24, 24};

    auto& game = root.AddComponent<MemoryGame>();
    game.Grid = grid;
    game.title = title;
    game.CardSize = {300, 340};
    game.CardBack = CardBackPicture();
    game.Categories = AuthoredCategories();
    // The template hangs under the root and not under the grid, because SetContent destroys the
    // grid's children at every deal. CardSize must already be set here, as it gives the template
    // its size.
    game.cardTemplate = BuildCardTemplate(root, game.CardSize);
    // The authored deal, played when no scene record fills the game.
    game.SetContent();

    // The orientation is passed on to the template only; the table above is anchored to the
    // screen's edges, and FitGrid finds the columns that suit its shape.
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                      {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Memory
