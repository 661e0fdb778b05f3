#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/puzzles/dialog_quiz/dialog_quiz_game.h"

namespace Rovanter::DialogQuiz {

// Reads the answers on the buttons and touches the one the scene marks right.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<DialogQuizz>();
    if (game == nullptr) return false;
    const auto& answers = game->Answers();
    for (size_t i = 0; i < game->answerButtons.size() && i < answers.size(); ++i)
        if (answers[i].SuccessAnswer && game->answerButtons[i]) return h.Snapshot("playing"), h.Tap(game->answerButtons[i]->GetGameObject());
    return false;
}

}  // namespace Rovanter::DialogQuiz
