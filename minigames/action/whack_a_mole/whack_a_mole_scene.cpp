/*
 * Builds the game's scene: a canvas with a play field, a score line and the parts of the shared
 * template. The field's two filling panels are handed to the game, which puts its targets in one
 * and its obstacles in the other. The moles and mounds added here are only data; they become
 * objects when InitGameBase passes them to SetContent.
 */
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/whack_a_mole/whack_a_mole_game.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::WhackAMole {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(70, 120, 60));
    auto& game = root.AddComponent<WhackAMoleGame>();
    // The play area under the header; targets are drawn first, the obstacles over them.
    const Vector2 area = options.landscape ? Vector2{2048, 1356} : Vector2{1536, 1868};
    RectTransform& field = UI::CreateRect(root, "Field", {0.5f, 0}, {0, area.y / 2}, area);
    Image& ground = UI::AddImage(field, Color::Rgba8(96, 150, 72));
    ground.raycastTarget = false;
    game.TargetPanel = UI::CreateFill(field.GetGameObject(), "Targets");
    game.ObstaclePanel = UI::CreateFill(field.GetGameObject(), "Obstacles");
    RectTransform& scoreRect = UI::CreateRect(root, "Score", {0.5f, 0}, {0, 110}, {420, 130});
    UI::Rounded(UI::AddImage(scoreRect, Color::Rgba8(20, 30, 20, 170)), 40);
    RectTransform& scoreText = UI::CreateFill(scoreRect.GetGameObject(), "Text");
    game.PointDisplayer = UI::AddText(scoreText, "0/0", 72, TextAnchor::MiddleCenter, Color::White());
    // Until a scenario fills it (a preview of the scene type): three moles behind three mounds.
    for (int i = 0; i < 3; ++i) {
        // In portrait the three stand at x -460.8, 0 and 460.8. A mole's top rests 50 below its
        // mound's top (y - 60 against y - 10) and stands 190 above it at the showing point.
        const float x = (static_cast<float>(i) - 1) * area.x * 0.3f, y = -area.y * 0.1f;
        game.ObstaclesData.push_back({Shapes::RoundedRect(60), {x, y - 120}, {area.x * 0.26f, 220}});
        MovingTargetData mole;
        mole.TargetSprite = Shapes::Disc(200);
        mole.Size = {200, 200};
        mole.StartPosition = {x, y - 160};
        mole.PointToReach = {x, y + 80};
        mole.ValueToAdd = 1;
        mole.WaitingTime = 1.2f;
        mole.Speed = 30;
        game.TargetsData.push_back(mole);
    }
    // Each mole is worth 1, so three scoring touches win, even on the same mole over three trips.
    game.MaxPoint = 3;
    game.RightTargetFeedBack = Shapes::Disc(110, 22);
    game.WrongTargetFeedback = Shapes::Disc(110);
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                      {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    parts.timer->delay = 0;
    // AddPoint counts an error for a negative value; the moles above have none, so touching them
    // in the preview costs nothing.
    game.canHaveError = true;
    game.maximumErrors = 5;
}

}  // namespace Rovanter::WhackAMole
