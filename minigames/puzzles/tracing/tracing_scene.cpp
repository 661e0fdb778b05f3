/*
 * Builds the tracing scene: a canvas, a board, the figure's rect and the trail's rect inside it,
 * then the TracingGame wired to them. Layout values come in pairs, one for landscape and one for
 * upright. The shared scene template goes on last, once the game has its references and default
 * points.
 */
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/tracing/tracing_game.h"

namespace Rovanter::Tracing {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    const bool landscape = options.landscape;
    // Upright, the width is what must fit: phones are narrower than the reference.
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", landscape ? Canvas::kLandscape : Canvas::kPortrait, landscape ? 1.0f : 0.0f);
    GameObject& root = canvas.GetGameObject();
    // Neither the background nor the board takes raycasts, so these two images cannot swallow a
    // touch meant for the figure.
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(18, 24, 48)).raycastTarget = false;
    const Vector2 at = landscape ? Vector2{0, -80} : Vector2{0, -40};
    const Vector2 size = landscape ? Vector2{1800, 1200} : Vector2{1400, 1640};
    RectTransform& board = UI::CreateRect(root, "Board", {0.5f, 0.5f}, at, size);
    UI::Rounded(UI::AddImage(board, Color::Rgba8(28, 36, 70)), 44).raycastTarget = false;
    auto& game = root.AddComponent<Orvik::MiniGames::TracingGame>();
    game.Table.Table = UI::CreateFill(board.GetGameObject(), "Figure");
    game.Table.PointSize = 120;
    // The trail is a child of the figure, so it moves and scales with the points.
    game.DrawContainer = UI::CreateFill(game.Table.Table->GetGameObject(), "Trail");
    // Without a scene record: a small zigzag of four points.
    game.Table.Points = {{-450, -300}, {-150, 300}, {150, -300}, {450, 300}};
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Tracing
