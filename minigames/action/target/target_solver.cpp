#include <cmath>
#include <optional>

#include "engine/app/harness.h"
#include "minigames/action/target/target_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace Rovanter::TargetDuel {
namespace {
using Engine::Rect;
using Engine::Vector2;

struct Seen {
    Rect box;
    MissileType type;
    bool blockable;
};

// The missiles on screen; the ones that can be sent back look different, as a player sees.
std::vector<Seen> MissilesOnScreen(Engine::World& world, const Missile* templ) {
    std::vector<Seen> out;
    for (Missile* m : world.FindObjectsOfType<Missile>())
        if (m != templ && m->RectTransform) out.push_back({m->RectTransform->WorldRect(), m->Type, m->CanBeBlock});
    return out;
}
}  // namespace

// Keeps a finger on the board and slides the launcher: under a missile that can be sent back,
// else under the target when it rests; away from any other missile about to land on it. It lifts
// the finger to fire when lined up with the target and puts it straight back down.
bool Solve(Engine::Harness& h) {
    const Orvik::MiniGames::SceneTemplateRefs* found = Orvik::MiniGames::FindSceneTemplate(h.world());
    auto* game = h.world().FindObjectOfType<TargetGame>();
    if (found == nullptr || game == nullptr || !game->Launcher || !game->Target) return false;
    const Orvik::MiniGames::SceneTemplateRefs refs = *found;
    Engine::Ref<TargetGame> played(game);
    Engine::Ref<Engine::RectTransform> launcher = game->Launcher;
    Engine::Ref<Target> target = game->Target;
    const Missile* templ = game->MissileTemplate.Get();
    Vector2 press = launcher->position(), launcherAtPress = press;
    h.Press(press);
    Vector2 targetBefore = target->RectTransform->position();
    const double giveUpAt = h.world().time.time + 600;
    double lastShot = -10;
    bool shown = false;
    while (played && launcher && target && !IsShown(refs.winPopup) && !IsShown(refs.losePopup) && h.world().time.time < giveUpAt) {
        const Rect l = launcher->WorldRect();
        const Vector2 targetNow = target->RectTransform->position();
        const bool resting = Vector2::Distance(targetNow, targetBefore) < 0.5f;
        targetBefore = targetNow;
        const std::vector<Seen> missiles = MissilesOnScreen(h.world(), templ);
        float want = targetNow.x;
        float lowest = 1e9f;
        for (const Seen& s : missiles)
            if (s.type == MissileType::TARGET && s.blockable && s.box.y > l.y && s.box.y < lowest) lowest = s.box.y, want = s.box.center().x;
        auto threatened = [&](float x) {
            for (const Seen& s : missiles)
                if (s.type == MissileType::TARGET && !s.blockable && s.box.y < l.yMax() + 520 && s.box.yMax() > l.y - 10 &&
                    std::fabs(s.box.center().x - x) < l.width / 2 + s.box.width / 2 + 30)
                    return true;
            return false;
        };
        float to = want;
        for (float step = 0; threatened(to) && step < 3000; step += 30)
            to = threatened(want + step) ? want - step : want + step;
        const Vector2 finger{press.x + (to - launcherAtPress.x), press.y};
        h.MoveTo(finger);
        if (!shown && h.world().time.time > giveUpAt - 597) shown = true, h.Snapshot("duel");
        const Rect now = launcher->WorldRect();
        const bool lined = std::fabs(now.center().x - targetNow.x) < target->RectTransform->WorldRect().width / 4;
        if (game->CanPlayerShot && lined && resting && !threatened(now.center().x) && h.world().time.time - lastShot > 0.3) {
            h.Release();
            lastShot = h.world().time.time;
            press = finger;
            launcherAtPress = launcher->position();
            h.Press(press);
        }
    }
    h.Release();
    return played && !IsShown(refs.losePopup);
}

}  // namespace Rovanter::TargetDuel
