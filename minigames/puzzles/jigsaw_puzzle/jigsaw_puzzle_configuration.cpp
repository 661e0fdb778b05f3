/*
 * Applies a scene record to the jigsaw: picture, grid size and title. SetContent comes last
 * because it reads the sprite from the base image and deals at once, so a picture set later would
 * not be cut.
 */
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/jigsaw_puzzle/jigsaw_puzzle_game.h"

namespace Rovanter::Jigsaw {

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::JigsawPuzzle>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues values(updater, "[UpdateJigsawPuzzle]");
    // The picture: the scene's "#puzzle" picture goes into the base image before the deal.
    if (Engine::SpritePtr picture = values.Picture(ScenarioUpdater::slidingPuzzleSpriteFieldKey))
        if (Engine::Image* base = game->baseImage.Get()) base->sprite = picture;
    // The scene's own rows and columns serve as the fallback.
    const Configuration::GridSize grid = values.Grid({game->rows, game->columns}, kMaxSide);
    if (Engine::Text* title = game->title.Get())
        if (auto text = values.Text("title")) title->text = *text;
    game->baseSprite = nullptr;
    game->SetContent(grid.rows, grid.columns);
}

}  // namespace Rovanter::Jigsaw
