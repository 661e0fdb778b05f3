#include <cmath>
#include <optional>

#include "engine/app/harness.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "minigames/action/slingshot/slingshot_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace Rovanter::Slingshot {
namespace {
using Engine::Vector2;

// The stone's speed as the game flies it: 40 canvas units per physics step.
constexpr float kStoneUnitsPerSecond = 40.0f / 0.02f;
// Frames between reading the targets and the stone leaving: the press, two moves, the release.
constexpr int kAimFrames = 4;

struct Seen {
    Engine::Ref<Engine::RectTransform> rect;
    Vector2 at;
};

std::vector<Seen> VisibleTargets(Engine::World& world) {
    std::vector<Seen> out;
    for (TargetController* t : world.FindObjectsOfType<TargetController>()) {
        auto* image = t->GetGameObject().GetComponent<Engine::Image>();
        auto* rect = t->GetGameObject().GetComponent<Engine::RectTransform>();
        // A target fading away is already done for.
        if (image == nullptr || rect == nullptr || image->color.a < 0.95f || image->color.g < 0.95f) continue;
        out.push_back({*rect, rect->position()});
    }
    return out;
}

}  // namespace

// Plays as a patient marksman: watches the targets for a few frames to see where they drift,
// pulls the sling back opposite to where the chosen target will be when the stone gets there,
// and lets go; then waits for the stone to come back.
bool Solve(Engine::Harness& h) {
    const Orvik::MiniGames::SceneTemplateRefs* found = Orvik::MiniGames::FindSceneTemplate(h.world());
    if (found == nullptr) return false;
    const Orvik::MiniGames::SceneTemplateRefs refs = *found;
    auto* shooter = h.world().FindObjectOfType<ShooterController>();
    auto* projectile = h.world().FindObjectOfType<ProjectileController>();
    if (shooter == nullptr || projectile == nullptr) return false;
    Engine::Ref<ShooterController> fork(shooter);
    Engine::Ref<ProjectileController> stone(projectile);
    auto ended = [&] { return IsShown(refs.winPopup) || IsShown(refs.losePopup); };
    const double giveUpAt = h.world().time.time + 600;
    int shots = 0;
    while (!ended() && h.world().time.time < giveUpAt) {
        if (!fork || !stone) return false;
        // The stone shows in the sling again once it is back.
        auto ready = [&] { return ended() || (stone && stone->Image && stone->Image->IsActiveAndEnabled() && !stone->IsShooting); };
        if (!h.Until(ready, 5)) return false;
        if (ended()) break;
        std::vector<Seen> before = VisibleTargets(h.world());
        h.Frames(3);
        const float frame = h.frameSeconds;
        auto* stoneRect = stone->rectTransform.Get();
        auto* forkRect = fork->GetGameObject().GetComponent<Engine::RectTransform>();
        if (stoneRect == nullptr || forkRect == nullptr) return false;
        const Vector2 start = stoneRect->position();
        const float scale = stoneRect->LossyScale().x;
        const float speed = kStoneUnitsPerSecond * scale;
        std::optional<Vector2> aim;
        float best = 1e9f;
        for (const Seen& s : before) {
            if (!s.rect) continue;
            const Vector2 now = s.rect->position();
            const Vector2 velocity = (now - s.at) / (3 * frame);
            float t = Vector2::Distance(now, start) / speed;
            Vector2 at = now;
            for (int i = 0; i < 6; ++i) {
                at = now + velocity * (t + kAimFrames * frame);
                t = Vector2::Distance(at, start) / speed;
            }
            const Vector2 d = (at - start).Normalized();
            if (std::fabs(std::atan2(d.x, d.y)) * Engine::Mathf::Rad2Deg > 43) continue;
            if (t < best) best = t, aim = d;
        }
        if (!aim) {
            h.Seconds(0.2f);
            continue;
        }
        const Vector2 press = forkRect->position();  // the fork turns about this point
        h.Press(press);
        h.MoveTo(press - *aim * (120 * scale));
        h.MoveTo(press - *aim * (260 * scale));
        if (++shots == 2) h.Snapshot("aiming");
        h.Release();
        h.Frames(2);
    }
    return IsShown(refs.winPopup) || h.Until([&] { return IsShown(refs.winPopup); }, 3);
}

}  // namespace Rovanter::Slingshot
