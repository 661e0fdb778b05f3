/*
 * Builds the playfield in code: a board carrying the game component, with the target, the
 * launcher, the player zone and the missile template as children. The parts are wired to one
 * another through references as they are made, and the score and life boxes follow on the root.
 * Only then does SetContent fill the game with a playable default, since it places the launcher,
 * sizes the pictures and writes the labels through those references. The shared scene template is
 * added last.
 */
#include <memory>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/target/target_game.h"
#include "minigames/framework/count_box.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::TargetDuel {
namespace {
using namespace Engine;

// "Hit": a flash towards red and a jolt, on whichever object plays it.
std::shared_ptr<const AnimatorController> HitAnimation() {
    auto hit = std::make_shared<AnimationClip>();
    hit->name = "Hit";
    hit->length = 0.4f;
    hit->tracks = {{"", AnimatedProperty::GraphicGreen, {{0, 1}, {0.06f, 0.25f}, {0.4f, 1}}},
                   {"", AnimatedProperty::GraphicBlue, {{0, 1}, {0.06f, 0.25f}, {0.4f, 1}}},
                   {"", AnimatedProperty::Scale, {{0, 1}, {0.06f, 1.15f}, {0.2f, 0.95f}, {0.4f, 1}}}};
    auto c = std::make_shared<AnimatorController>();
    // The trigger's name is the one HitEnnemy and HitPlayer set, so the two must stay the same.
    c->parameters = {{"Hit", AnimatorParameter::Type::Trigger}};
    c->states = {{"Idle", nullptr}, {"Hit", hit}};
    c->defaultState = "Idle";
    // The way back to Idle has no condition, so a single trigger is enough for the whole flash.
    c->transitions = {{"", "Hit", {{AnimatorCondition::Kind::Trigger, "Hit"}}}, {"Hit", "Idle", {}, true, 1}};
    return c;
}

}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Night"), Color::Rgba8(14, 18, 46));

    // The board hangs 130 below the screen's centre. Its size matches the one Configure falls back
    // on.
    RectTransform& board = UI::CreateRect(root, "Board", {0.5f, 0.5f}, {0, -130}, {1440, 1480});
    UI::Rounded(UI::AddImage(board, Color::Rgba8(26, 34, 78)), 36);
    GameObject& b = board.GetGameObject();
    auto& game = b.AddComponent<TargetGame>();
    game.GameImage = board;
    for (int i = 0; i < 24; ++i) {  // a few stars
        // Multiplying and taking the remainder scatters the stars without random numbers, so they
        // are the same on each build. Star 4 lands at 1588 % 1360 - 680 = -452 and 2452 % 1400 -
        // 640 = 412.
        const float x = static_cast<float>((i * 397) % 1360) - 680, y = static_cast<float>((i * 613) % 1400) - 640;
        RectTransform& star = UI::CreateRect(b, "Star" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {10.0f + i % 3 * 6, 10.0f + i % 3 * 6});
        // Pictures on the board let presses through, as the pointer handlers sit on the board
        // itself.
        UI::AddImage(star, Color::Rgba8(220, 230, 255, 90 + i % 4 * 40), Shapes::Disc(24)).raycastTarget = false;
    }

    // Starts at the same place as the target, so there is no distance to cover at first.
    RectTransform& destination = UI::CreateRect(b, "Destination", {0.5f, 0.5f}, {0, 470}, {10, 10});
    RectTransform& targetRect = UI::CreateRect(b, "Target", {0.5f, 0.5f}, {0, 470}, {260, 200});
    Image& targetImage = UI::AddImage(targetRect, Color::Rgba8(200, 90, 220), Shapes::Disc(240));
    targetImage.preserveAspect = true;
    targetImage.raycastTarget = false;
    // Kinematic because Move sets the target's position itself; physics is there to report the
    // missiles that touch it.
    targetRect.GetGameObject().AddComponent<Rigidbody2D>().SetType(BodyType::Kinematic);
    targetRect.GetGameObject().AddComponent<Collider2D>();
    auto& targetAnimator = targetRect.GetGameObject().AddComponent<Animator>();
    targetAnimator.controller = HitAnimation();
    auto& target = targetRect.GetGameObject().AddComponent<Target>();
    target.RectTransform = targetRect;
    target.Destination = destination;
    target.Animator = targetAnimator;
    target.Rigidbody = targetRect.GetGameObject().GetComponent<Rigidbody2D>();
    game.Target = target;

    RectTransform& hit = UI::CreateRect(b, "TargetHit", {0.5f, 0.5f}, {0, 0}, {120, 120});
    UI::AddImage(hit, Color::Rgba8(255, 230, 120), Shapes::Disc(120, 20)).raycastTarget = false;
    hit.GetGameObject().SetActive(false);
    game.TargetHit = hit;

    // The launcher stands on the board's bottom edge; the player's hit zone is the launcher.
    RectTransform& launcher = UI::CreateRect(b, "Launcher", {0.5f, 0}, {0, 90}, {220, 180});
    Image& launcherImage = UI::AddImage(launcher, Color::Rgba8(90, 200, 160), Shapes::RoundedRect(40));
    launcherImage.preserveAspect = true;
    launcherImage.raycastTarget = false;
    launcher.GetGameObject().AddComponent<Rigidbody2D>().SetType(BodyType::Kinematic);
    // Missiles compare what they touch with this very collider to recognise the launcher.
    game.LauncherCollider = launcher.GetGameObject().AddComponent<Collider2D>();
    auto& launcherAnimator = launcher.GetGameObject().AddComponent<Animator>();
    launcherAnimator.controller = HitAnimation();
    game.PlayerHit = launcherAnimator;
    game.Launcher = launcher;
    // A child of the launcher, so it follows each drag without further code.
    RectTransform& spawn = UI::CreateRect(launcher.GetGameObject(), "PlayerMissileSpawnPoint", {0.5f, 0.5f}, {0, 90}, {10, 10});
    game.PlayerMissileSpawnPoint = spawn;
    // Lies wholly below the board, from 40 to 80 under its edge, yet well inside the 300 a missile
    // may fly past. It costs lives only when IsLauncherThePlayer is off.
    RectTransform& ground = UI::CreateRect(b, "PlayerZone", {0.5f, 0}, {0, -60}, {1440, 40});
    ground.GetGameObject().AddComponent<Collider2D>();
    game.Player = ground.GetGameObject().AddComponent<TargetPlayer>();

    // Centred on the board like the target, so that positions can be copied from one to the other.
    RectTransform& missile = UI::CreateRect(b, "MissileTemplate", {0.5f, 0.5f}, {0, 0}, {70, 110});
    Image& missileImage = UI::AddImage(missile, Color::White(), Shapes::Disc(80));
    missileImage.preserveAspect = true;
    missileImage.raycastTarget = false;
    auto& missileBody = missile.GetGameObject().AddComponent<Rigidbody2D>();
    // Without gravity and rotation the flight is just the velocity the missile sets.
    missileBody.SetGravityScale(0);
    missileBody.SetFreezeRotation(true);
    auto& missileCollider = missile.GetGameObject().AddComponent<Collider2D>();
    // As a trigger the missile reports what it meets instead of bouncing off it.
    missileCollider.isTrigger = true;
    auto& m = missile.GetGameObject().AddComponent<Missile>();
    m.RectTransform = missile;
    m.Collider = missileCollider;
    m.MissileSprite = missileImage;
    m.Rigidbody = missileBody;
    // Clones are made from an inactive object, which is why both places that fire must activate
    // them.
    missile.GetGameObject().SetActive(false);
    game.MissileTemplate = m;

    const Orvik::MiniGames::CountBoxLook night{Color::Rgba8(10, 14, 40, 200), Color::Rgba8(150, 220, 255), Color::Rgba8(245, 248, 255), {330, 140}};
    game.ScoreText = Orvik::MiniGames::CountBox(root, "Score", {0, 1}, {240, -330}, "Cible", night);
    game.LifeText = Orvik::MiniGames::CountBox(root, "Lives", {1, 1}, {-240, -330}, "Vies", night);

    // What the scene plays when no scene record fills it (previews, benchmarks).
    const auto shot = Shapes::Disc(70), fire = Shapes::Disc(90), ring = Shapes::Disc(100, 22);
    // Reads as a delay of 0.5 seconds, shots at 1.4 times the base speed, 3 lives and 5 hits to
    // win. The target fires at 0.6 of that base, with an even chance of a plain missile or one
    // that can be blocked.
    game.SetContent({0.5f, 1.4f, 1, 3, 5}, {0.6f, 1, {-480, 480}, {-160, 100}, {0, 470}},
                    {{shot, MissileType::PLAYER, false}, {fire, MissileType::TARGET, false}, {ring, MissileType::TARGET, true}}, true);

    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::TargetDuel
