/*
 * Builds the connect scene in code: a canvas, a board, the game component with three sample pairs,
 * and then the shared template with its popups. The landscape flag picks the board's size and
 * offset, and the sample pictures are placed as fractions of that size, so one layout serves both
 * orientations. The game is added to the root before the template is built, because the template
 * takes it as an argument.
 */
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/connect/connect_game.h"

namespace Rovanter::Connect {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    const bool landscape = options.landscape;
    // Upright, the width is what must fit: phones are narrower than the reference.
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", landscape ? Canvas::kLandscape : Canvas::kPortrait, landscape ? 1.0f : 0.0f);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(30, 44, 58)).raycastTarget = false;
    const Vector2 at = landscape ? Vector2{0, -80} : Vector2{0, -70};
    const Vector2 size = landscape ? Vector2{1880, 1220} : Vector2{1420, 1760};
    // Made before the board so that it is drawn behind it, and shifted 10 right and 14 down so
    // that it shows past the edge.
    RectTransform& shadow = UI::CreateRect(root, "BoardShadow", {0.5f, 0.5f}, {at.x + 10, at.y - 14}, size);
    UI::Rounded(UI::AddImage(shadow, Color::Rgba8(0, 0, 0, 80)), 44).raycastTarget = false;
    RectTransform& board = UI::CreateRect(root, "Board", {0.5f, 0.5f}, at, size);
    UI::Rounded(UI::AddImage(board, Color::Rgba8(52, 72, 92)), 44).raycastTarget = false;
    auto& game = root.AddComponent<Orvik::MiniGames::ConnectGame>();
    game.GameImage = UI::CreateFill(board.GetGameObject(), "Pictures");
    // Without a scene record: three pairs of alike pictures, the partners in another order.
    const Color colours[] = {Color::Rgba8(214, 120, 60), Color::Rgba8(70, 150, 190), Color::Rgba8(150, 90, 170)};
    // Rows are fractions of the board's height, and no partner lies straight across: on the 1220
    // high board the first pair goes from y = 366 on the left to y = 0 on the right.
    const float rows[] = {0.3f, 0.0f, -0.3f}, partnerRows[] = {0.0f, -0.3f, 0.3f};
    for (int i = 0; i < 3; ++i)
        game.ItemsInfo.push_back({Orvik::MiniGames::Drawn::Tile(colours[i], i), Orvik::MiniGames::Drawn::Tile(colours[i], i),
                                  {-size.x * 0.3f, rows[i] * size.y}, {260, 260}, {size.x * 0.3f, partnerRows[i] * size.y}, {260, 260}});
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Connect
