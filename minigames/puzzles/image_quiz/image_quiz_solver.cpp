#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/puzzles/image_quiz/image_quiz_game.h"

namespace Rovanter::ImageQuiz {

// Touches the first button whose answer the author marked right: in the scene record when one
// filled the game, otherwise in the scene's own authored answers.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::ImageQuizz>();
    if (game == nullptr) return false;
    std::vector<bool> right;
    if (ScenarioUpdater* updater = ScenarioUpdater::Find(h.world()))
        for (const Asset& asset : updater->SceneData().assets)
            if (IsAnswerAsset(asset)) {
                std::string tag = *asset.tag;
                for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                right.push_back(tag == "true");
            }
    if (right.empty())
        for (const auto& answer : game->JsonEmulation) right.push_back(answer.IsCorrecteAnswer);
    for (size_t i = 0; i < right.size() && i < game->ImageButtons.size(); ++i) {
        if (!right[i]) continue;
        Engine::Button* button = game->ImageButtons[i].Button.Get();
        if (button == nullptr) return false;
        h.Seconds(0.3f);  // a player reads the question first
        return h.Tap(button->GetGameObject());
    }
    return false;
}

}  // namespace Rovanter::ImageQuiz
