#include "engine/app/harness.h"
#include "narrative/comics/comic_controller.h"

namespace Rovanter::Comics {

// Reads the comic as a player would: on the second page a few wheel notches zoom into the
// picture (for the screenshot of a page read closely), then the next button until the finish
// control shows on the last page, and that.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::ComicController>();
    if (game == nullptr || !game->nextPageButton) return false;
    const Engine::Ref<Engine::GameObject> next = game->nextPageButton;
    Engine::GameObject* finish = h.Find("Canvas/Finish");
    if (finish == nullptr) return false;
    const Engine::Ref<Engine::GameObject> finishRef(finish);
    constexpr int kMaxPages = 500;
    for (int page = 0; page < kMaxPages; ++page) {
        h.Seconds(0.6f);  // the caption appears; a reader looks at the picture
        if (page == 1) {
            if (auto point = h.ScreenPoint("Canvas/Pages")) {
                h.world().input.Wheel(4, *point);
                h.Seconds(0.3f);
                h.Snapshot("zoomed");
            }
        }
        if (finishRef && finishRef->ActiveInHierarchy()) return h.Tap(*finishRef);
        if (!next || !next->ActiveInHierarchy()) return false;
        if (!h.Tap(*next)) return false;
    }
    return false;
}

}  // namespace Rovanter::Comics
