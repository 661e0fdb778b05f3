#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/drag_n_drop/drag_n_drop_game.h"

namespace Rovanter::DragNDrop {
namespace {
using namespace Engine;

struct Layout {
    Vector2 board, boardSize, tray, traySize;
};

// Portrait: the board above, the row of pieces below. Sideways the board is wider and lower;
// the free variant puts its row of zones on top and leaves the pieces the rest of the screen.
Layout LayoutFor(const GameSceneOptions& options) {
    if (options.type == kFreeType) return {{0, 360}, {1800, 360}, {0, -330}, {1900, 760}};
    if (options.landscape) return {{0, 150}, {1440, 820}, {0, -540}, {1880, 360}};
    return {{0, 170}, {1340, 1180}, {0, -740}, {1440, 400}};
}

// What the scene shows before (or without) a scene record: two pieces to place and a decoy, or
// four pieces for two zones.
void DefaultContent(Orvik::MiniGames::DragnDropGame& game, bool free) {
    using namespace Orvik::MiniGames;
    const Color colours[] = {Color::Rgba8(214, 120, 60), Color::Rgba8(70, 150, 190), Color::Rgba8(150, 90, 170),
                             Color::Rgba8(90, 170, 110)};
    std::vector<DragnDropPieceInfos> pieces;
    for (int i = 0; i < (free ? 4 : 3); ++i) pieces.push_back({i, Orvik::MiniGames::Drawn::Tile(colours[i], i), {}, {}});
    if (!free) {
        game.SetGameContent(pieces, {{0, {0.3f, 0.5f}, {0.3f, 0.3f}, {0.3f, 0.5f}, {0.26f, 0.26f}},
                                     {1, {0.7f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.5f}, {0.26f, 0.26f}}});
        return;
    }
    const Vector2 area = game.PiecesContainer->size();
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].PiecePosition = {area.x * (0.125f + 0.25f * static_cast<float>(i)) - area.x / 2, 0};
        pieces[i].PieceSize = {area.y * 0.4f, area.y * 0.4f};
    }
    game.SetGameContentDragnDropOut(pieces, 2);
}

RectTransform& Panel(GameObject& parent, std::string name, Vector2 position, Vector2 size, Color color) {
    RectTransform& shadow = UI::CreateRect(parent, name + "Shadow", {0.5f, 0.5f}, {position.x + 10, position.y - 14}, size);
    UI::Rounded(UI::AddImage(shadow, Color::Rgba8(0, 0, 0, 70)), 40).raycastTarget = false;
    RectTransform& panel = UI::CreateRect(parent, std::move(name), {0.5f, 0.5f}, position, size);
    UI::Rounded(UI::AddImage(panel, color), 40).raycastTarget = false;
    return panel;
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    const bool landscape = options.landscape;
    // Upright, the width is what must fit: phones are narrower than the reference.
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", landscape ? Canvas::kLandscape : Canvas::kPortrait, landscape ? 1.0f : 0.0f);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(46, 38, 52)).raycastTarget = false;
    const Layout at = LayoutFor(options);
    RectTransform& board = Panel(root, "Board", at.board, at.boardSize, Color::Rgba8(92, 70, 58));
    RectTransform& slots = UI::CreateFill(board.GetGameObject(), "Slots");
    RectTransform& tray = Panel(root, "Tray", at.tray, at.traySize, Color::Rgba8(70, 56, 74));
    RectTransform& pieces = UI::CreateFill(tray.GetGameObject(), "Pieces");
    auto& game = root.AddComponent<Orvik::MiniGames::DragnDropGame>();
    game.SlotsContainer = slots;
    game.PiecesContainer = pieces;
    game.PiecesHaveStaticPlaces = options.type != kFreeType;
    DefaultContent(game, options.type == kFreeType);
    std::string tutorial(kTutorialText);
    if (options.type == kFreeType)
        tutorial = "Faites glisser les images de votre choix dans les cases vides : toutes les cases remplies, c'est gagné.";
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {tutorial, std::string(kTutorialTextKey), landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::DragNDrop
