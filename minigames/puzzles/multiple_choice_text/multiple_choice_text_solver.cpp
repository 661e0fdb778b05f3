#include "engine/app/harness.h"
#include "minigames/puzzles/multiple_choice_text/multiple_choice_text_game.h"

namespace Rovanter::MultipleChoice {

// Touches the answer the scene marks right, reads the reaction, and goes on from its page.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<MultipleChoiceTextController>();
    if (game == nullptr) return false;
    h.Frames(1);  // the authored page is built on the first frame
    for (size_t i = 0; i < game->answerButtons.size() && i < game->ListOfInterraction.size(); ++i) {
        if (!game->ListOfInterraction[i].CorrectInteraction || !game->answerButtons[i]) continue;
        if (!h.Tap(game->answerButtons[i]->GetGameObject())) return false;
        MCT_ReactionPage* page = game->CorrectInteractionPage.Get();
        if (page == nullptr || !h.Until([&] { return page->GetGameObject().ActiveInHierarchy(); }, 2)) return false;
        h.Seconds(0.6f);
        h.Snapshot("playing");
        return page->control && h.Tap(page->control->GetGameObject());
    }
    return false;
}

}  // namespace Rovanter::MultipleChoice
