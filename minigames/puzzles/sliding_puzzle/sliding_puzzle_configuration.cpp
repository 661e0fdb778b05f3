#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/sliding_puzzle/sliding_puzzle_game.h"

namespace Rovanter::Sliding {

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::SlidingPuzzle>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues values(updater, "[UpdateSlidingPuzzle]");
    // The picture: the scene's "#puzzle" picture goes into the base image before the deal.
    if (Engine::SpritePtr picture = values.Picture(ScenarioUpdater::slidingPuzzleSpriteFieldKey))
        if (Engine::Image* base = game->BaseImage.Get()) base->sprite = picture;
    constexpr Configuration::GridSize kDefault{3, 3};
    Configuration::GridSize grid = values.Grid(kDefault, kMaxSide);
    if (grid.rows * grid.columns < 2) {
        // A single tile is always home: there would be nothing to do.
        Engine::Log::Warning("[UpdateSlidingPuzzle] scene \"" + updater.SceneData().key.value_or("") + "\", key \"gridDefinition\": \"" +
                             updater.SceneData().gridDefinition.value_or("") + "\" gives no puzzle to solve; the puzzle is 3 x 3");
        grid = kDefault;
    }
    if (Engine::Text* title = game->title.Get())
        if (auto text = values.Text("title")) title->text = *text;
    game->SetContent(grid.rows, grid.columns);
}

}  // namespace Rovanter::Sliding
