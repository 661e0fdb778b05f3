#include <cmath>
#include <optional>

#include "engine/app/harness.h"
#include "minigames/action/falling/falling_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace Rovanter::Falling {
namespace {
using Engine::Vector2;

struct Seen {
    Engine::Rect box;
    ItemType type;
};

// What is falling on screen, told apart by its picture as a player tells it.
std::vector<Seen> Falling(Engine::World& world) {
    std::vector<Seen> out;
    for (FallingItem* item : world.FindObjectsOfType<FallingItem>())
        if (!item->isTemplate && !item->isCollected && item->rectTransform)
            out.push_back({item->rectTransform->WorldRect(), item->itemType});
    return out;
}
}  // namespace

// Keeps a finger on the basket and slides it under the next thing worth catching (a heart only
// when an error is showing), stepping aside from a trap about to land in it.
bool Solve(Engine::Harness& h) {
    const Orvik::MiniGames::SceneTemplateRefs* found = Orvik::MiniGames::FindSceneTemplate(h.world());
    auto* game = h.world().FindObjectOfType<FallingGame>();
    if (found == nullptr || game == nullptr || !game->collector) return false;
    const Orvik::MiniGames::SceneTemplateRefs refs = *found;
    Engine::Ref<FallingGame> played(game);
    auto* basketRect = game->collector->GetGameObject().GetComponent<Engine::RectTransform>();
    if (basketRect == nullptr) return false;
    Engine::Ref<Engine::RectTransform> basket(basketRect);
    const float y = basket->position().y;
    float x = basket->position().x;
    h.Press({x, y});
    const double startedAt = h.world().time.time, giveUpAt = startedAt + 600;
    bool shown = false;
    while (played && !IsShown(refs.winPopup) && !IsShown(refs.losePopup) && h.world().time.time < giveUpAt) {
        if (!basket) break;
        const Engine::Rect b = basket->WorldRect();
        const float scale = basket->LossyScale().x;
        const float lo = b.width / 2, hi = static_cast<float>(h.world().screen.width) - b.width / 2;
        const std::vector<Seen> items = Falling(h.world());
        // A trap about to land where the basket would be.
        auto threatened = [&](float at) {
            for (const Seen& s : items)
                if (s.type == ItemType::AVOID && s.box.y < b.yMax() + 420 * scale && s.box.yMax() > b.y &&
                    std::fabs(s.box.center().x - at) < b.width / 2 + s.box.width / 2 + 20 * scale)
                    return true;
            return false;
        };
        std::optional<float> want;
        float soonest = 1e9f;
        for (const Seen& s : items) {
            if (s.type == ItemType::AVOID || s.box.yMax() < b.y) continue;
            if (s.type == ItemType::LIFE && played->Errors() == 0) continue;
            const float at = std::clamp(s.box.center().x, lo, hi);
            if (threatened(at)) continue;
            if (s.box.y < soonest) soonest = s.box.y, want = at;
        }
        // The nearest place to the one wanted (or to where the basket is) that no trap falls on.
        const float from = want.value_or(x);
        float to = threatened(x) || want ? from : x;
        for (float step = 0; threatened(to) && step < hi; step += 10 * scale) {
            if (from + step <= hi && !threatened(from + step)) to = from + step;
            else if (from - step >= lo && !threatened(from - step)) to = from - step;
        }
        x = std::clamp(to, lo, hi);
        h.MoveTo({x, y});
        if (!shown && h.world().time.time > startedAt + 8) shown = true, h.Snapshot("catching");
    }
    h.Release();
    return played && !IsShown(refs.losePopup);
}

}  // namespace Rovanter::Falling
