/*
 * Builds the jigsaw scene in code: a painted picture, a board and a tray laid out for upright or
 * landscape screens, and the game component that ties them together. One slot and one piece are
 * made as templates under an inactive object and handed to the game by reference. The shared scene
 * template is added last, once the game has its references, and the tutorial and error settings
 * follow it.
 */
#include <cmath>

#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/jigsaw_puzzle/jigsaw_puzzle_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Jigsaw {
namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

constexpr Color kTable = Color::Rgba8(70, 52, 40);
constexpr Color kLabel = Color::Rgba8(246, 236, 214);

// The authored picture: a harbour at noon, with something different in every part.
SpritePtr AuthoredPicture() {
    // The function gives the colour at one point, with y growing downwards. Layers are painted
    // back to front, so a later line covers an earlier one and their order matters.
    return Drawn::Picture(600, 600, [](float x, float y) {
        // The sky pales towards the horizon: red goes from 0.45 at y = 0 to 0.67 at y = 330.
        Color c{0.45f + 0.4f * y / 600, 0.7f + 0.2f * y / 600, 0.95f, 1};
        // The distance to the centre minus the radius is negative inside the disc, and Cover turns
        // that into coverage. The disc has radius 60 around (470, 110).
        c = Drawn::Over(c, Color::Rgba8(255, 222, 90), Drawn::Cover(std::hypot(x - 470, y - 110) - 60));
        // The waterline swings 12 either side of 330, so between 318 and 342. It replaces the
        // colour outright instead of blending, so whatever floats on the water must be painted
        // after it.
        if (y > 330 + 12 * std::sin(x / 30.0f)) c = Color::Rgba8(40, 110, 170);
        c = Drawn::Over(c, Color::Rgba8(230, 90, 70), Drawn::Cover(Drawn::RoundedBox(x - 160, y - 380, 90, 26, 12)));
        c = Drawn::Over(c, Color::Rgba8(250, 246, 236), Drawn::Cover(std::max(x - 170, std::max(130 - x, -(380 - 22 - y) + (x - 130) * 2.2f))));
        c = Drawn::Over(c, Color::Rgba8(90, 70, 60), Drawn::Cover(Drawn::RoundedBox(x - 440, y - 300, 70, 110, 6)));
        // Painted after the wall it sits in, which would otherwise hide it.
        c = Drawn::Over(c, Color::Rgba8(250, 220, 120), Drawn::Cover(Drawn::RoundedBox(x - 440, y - 290, 20, 26, 4)));
        // Taking the absolute value turns a disc into a ring: |distance - 40| - 8 is negative
        // between radii 32 and 48.
        c = Drawn::Over(c, Color::Rgba8(250, 250, 250), Drawn::Cover(std::abs(std::hypot(x - 120, y - 520) - 40) - 8));
        return c;
    });
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    const bool wide = options.landscape;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Table"), kTable);
    Text& title = Orvik::Utility::FollowInterfaceText(UI::AddText(UI::CreateRect(root, "Title", {0.5f, 1}, {0, -330}, {wide ? 1800.0f : 1400.0f, 110}), "", 58,
                                                                  TextAnchor::MiddleCenter, kLabel),
                                                      "jigsaw-title", "Reconstituez la photo");
    title.bestFit = true;
    // Upright the board sits above the tray; sideways, on its left.
    // Sideways the board has the 4:3 shape of a landscape photograph.
    const Vector2 boardSize = wide ? Vector2{1120, 840} : Vector2{1000, 1000};
    // Offsets run from the top centre of the canvas to the middle of each rectangle, so each y is
    // the top edge plus half the height. Upright, the board spans 410 to 1410 below the top and
    // the tray starts at 1440. Sideways, the board ends at x = 140 and the tray begins at 200.
    // Change a size and its half here together.
    const Vector2 boardAt = wide ? Vector2{-420, -430 - 420} : Vector2{0, -410 - 500};
    const Vector2 traySize = wide ? Vector2{760, 980} : Vector2{1300, 540};
    const Vector2 trayAt = wide ? Vector2{580, -430 - 490} : Vector2{0, -1440 - 270};
    // Leaves a border of 12 on each side. It is a sibling of the board and not its child, because
    // the grid would lay a child out as a cell.
    RectTransform& boardBack = UI::CreateRect(root, "BoardBack", {0.5f, 1}, boardAt, boardSize + Vector2{24, 24});
    UI::Rounded(UI::AddImage(boardBack, Color::Rgba8(40, 30, 24)), 16);
    RectTransform& boardRect = UI::CreateRect(root, "Board", {0.5f, 1}, boardAt, boardSize);
    auto& grid = boardRect.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.childAlignment = TextAnchor::UpperLeft;
    RectTransform& trayRect = UI::CreateRect(root, "Tray", {0.5f, 1}, trayAt, traySize);
    UI::Rounded(UI::AddImage(trayRect, Color::Rgba8(92, 70, 54)), 28).raycastTarget = false;

    auto& game = root.AddComponent<JigsawPuzzle>();
    game.puzzleGrid = grid;
    game.piecesContainer = trayRect;
    game.title = title;
    GameObject& models = root.AddChild("Models");
    // Switched off before the templates are added, so they never show up in play.
    models.SetActive(false);
    Image& base = UI::AddImage(UI::CreateRect(models, "Picture"), Color::White(), AuthoredPicture());
    game.baseImage = base;

    RectTransform& slotRect = UI::CreateRect(models, "SlotTemplate", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Alpha 28 of 255 leaves an empty cell only faintly visible.
    Image& slotBack = UI::AddImage(slotRect, Color::Rgba8(255, 255, 255, 28));
    slotBack.raycastTarget = false;
    auto& slotCollider = slotRect.GetGameObject().AddComponent<Collider2D>();
    // A trigger reports overlaps without pushing anything away.
    slotCollider.isTrigger = true;
    Image& part = UI::AddImage(UI::CreateRect(slotRect.GetGameObject(), "Part", {0.5f, 0.5f}, {0, 0}, {100, 100}));
    part.raycastTarget = false;
    auto& slot = slotRect.GetGameObject().AddComponent<JigsawPuzzleSlot>();
    slot.Collider = slotCollider;
    slot.puzzlePart = part;
    game.puzzleSlotModel = slot;

    RectTransform& pieceRect = UI::CreateRect(models, "PieceTemplate", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Unlike the slot's images and the edge, this one is not taken out of raycasts: the piece
    // needs the pointer for its drag handlers.
    Image& pieceImage = UI::AddImage(pieceRect);
    auto& pieceCollider = pieceRect.GetGameObject().AddComponent<Collider2D>();
    pieceCollider.isTrigger = true;
    Image& edge = UI::Rounded(UI::AddImage(UI::CreateFill(pieceRect.GetGameObject(), "Edge"), Color::Rgba8(0, 0, 0, 50)), 6);
    edge.raycastTarget = false;
    auto& piece = pieceRect.GetGameObject().AddComponent<JigsawPuzzlePiece>();
    piece.pieceCollider = pieceCollider;
    piece.rectTransform = pieceRect;
    piece.image = pieceImage;
    game.puzzlePieceModel = piece;
    // Three by three gives cells of about 333 by 333 upright and 373 by 280 sideways, before any
    // spacing.
    game.rows = 3;
    game.columns = 3;

    auto parts = BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), wide});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    game.canHaveError = true;
    // Set after the shared template is built, so this limit stands whatever the template assigns.
    game.maximumErrors = 5;
}

}  // namespace Rovanter::Jigsaw
