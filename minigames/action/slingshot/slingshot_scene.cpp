/*
 * Builds the slingshot scene in code: the walled play area, the inactive target template, the
 * sling with its stone, the two counters and the shared popups. Nothing here runs the game.
 * BuildScene creates the objects, hands their references to the game, shooter and projectile
 * components, and leaves play to them. The game component is made first because the sling and
 * stone point back to it, and the helpers supply the target's animator, the target itself and the
 * walls. Sizes and positions are canvas units, chosen by the landscape option.
 */
#include <memory>

#include "engine/core/layers.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/slingshot/slingshot_game.h"
#include "minigames/framework/count_box.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::Slingshot {
namespace {
using namespace Engine;

// Hit: a red flash and a jolt. Death: the target swells and fades. Each clip calls its target
// back at its end.
std::shared_ptr<const AnimatorController> TargetAnimations() {
    auto damage = std::make_shared<AnimationClip>();
    damage->name = "Damage";
    damage->length = 0.45f;
    // Only green and blue dip, so a white image turns to (1, 0.3, 0.3) at 0.08 s and is white
    // again at 0.45 s. The solver skips targets whose green or alpha is below 0.95, so changes to
    // these tracks also change what it aims at.
    damage->tracks = {{"", AnimatedProperty::GraphicGreen, {{0, 1}, {0.08f, 0.3f}, {0.45f, 1}}},
                      {"", AnimatedProperty::GraphicBlue, {{0, 1}, {0.08f, 0.3f}, {0.45f, 1}}},
                      {"", AnimatedProperty::Scale, {{0, 1}, {0.08f, 1.14f}, {0.22f, 0.94f}, {0.45f, 1}}},
                      {"", AnimatedProperty::RotationZ, {{0, 0}, {0.06f, 8}, {0.14f, -6}, {0.24f, 3}, {0.32f, 0}}}};
    // The callback comes at 0.44 s, just inside the 0.45 s clip, while Damage is still playing.
    damage->events = {{0.44f, [](GameObject& o) {
                           if (auto* t = o.GetComponent<TargetController>()) t->AnimationEnded();
                       }}};
    auto die = std::make_shared<AnimationClip>();
    die->name = "Die";
    die->length = 0.6f;
    die->tracks = {{"", AnimatedProperty::Scale, {{0, 1}, {0.6f, 1.5f}}, Easing::EaseInOut},
                   {"", AnimatedProperty::GraphicAlpha, {{0, 1}, {0.6f, 0}}}};
    die->events = {{0.59f, [](GameObject& o) {
                        if (auto* t = o.GetComponent<TargetController>()) t->DieAnimationEnded();
                    }}};
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"DamageTaken", AnimatorParameter::Type::Trigger}, {"Die", AnimatorParameter::Type::Bool}};
    c->states = {{"Idle", nullptr}, {"Damage", damage}, {"Die", die}};
    c->defaultState = "Idle";
    // Die is entered only from Damage, so a fatal hit shows the flash before the fade. The two
    // ways out of Damage test the same bool in opposite senses, so one of them always fits; the
    // bool must be set before Damage finishes.
    c->transitions = {{"", "Damage", {{AnimatorCondition::Kind::Trigger, "DamageTaken"}}},
                      {"Damage", "Die", {{AnimatorCondition::Kind::If, "Die"}}, true, 1},
                      {"Damage", "Idle", {{AnimatorCondition::Kind::IfNot, "Die"}}, true, 1}};
    return c;
}

GameObject& BuildTargetTemplate(GameObject& parent) {
    RectTransform& rect = UI::CreateRect(parent, "TargetTemplate", {0.5f, 0.5f}, {0, 0}, {200, 200});
    GameObject& o = rect.GetGameObject();
    o.layer = Layers::NameToLayer("Target");
    // White leaves the sprite's own colours unchanged and gives the Damage clip a full red channel
    // to flash against.
    Image& image = UI::AddImage(rect, Color::White(), Shapes::Disc(256));
    image.preserveAspect = true;
    image.raycastTarget = false;
    auto& body = o.AddComponent<Rigidbody2D>();
    // With no gravity and a damping of 3, a target drifts to a stop unless something keeps driving
    // it. Frozen rotation stops contacts from spinning it.
    body.SetGravityScale(0);
    body.SetFreezeRotation(true);
    body.SetLinearDamping(3);
    auto& collider = o.AddComponent<Collider2D>();
    // Without friction, a glancing contact does not drag on the motion along the surface.
    collider.friction = 0;
    o.AddComponent<Animator>().controller = TargetAnimations();
    o.AddComponent<TargetController>();
    o.AddComponent<TargetShaderAnimation>();
    // The template stays inactive so that it is not itself a target in play.
    o.SetActive(false);
    return o;
}

// Static walls just outside the play area keep the targets in; the stone flies through them.
void BuildWalls(RectTransform& container, Vector2 size) {
    constexpr float t = 200;
    struct Wall {
        const char* name;
        Vector2 at, size;
    };
    // Each centre lies half the area plus half the thickness from the middle, which puts the inner
    // face exactly on the edge. For an area 860 high, WallTop is centred at 430 + 100 = 530 and
    // spans 430 to 630. The extra 2 * t of length makes the walls overlap at the corners, leaving
    // no gap there.
    const Wall walls[] = {{"WallTop", {0, size.y / 2 + t / 2}, {size.x + 2 * t, t}},
                          {"WallBottom", {0, -size.y / 2 - t / 2}, {size.x + 2 * t, t}},
                          {"WallLeft", {-size.x / 2 - t / 2, 0}, {t, size.y + 2 * t}},
                          {"WallRight", {size.x / 2 + t / 2, 0}, {t, size.y + 2 * t}}};
    for (const Wall& w : walls) {
        GameObject& o = UI::CreateRect(container.GetGameObject(), w.name, {0.5f, 0.5f}, w.at, w.size).GetGameObject();
        o.layer = Layers::NameToLayer("Wall");
        o.AddComponent<Collider2D>().friction = 0;
    }
}

}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    const bool wide = options.landscape;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", wide ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(28, 54, 66));
    auto& game = root.AddComponent<SlingshotController>();

    const Vector2 areaSize = wide ? Vector2{1760, 860} : Vector2{1380, 1280};
    const Vector2 areaAt = wide ? Vector2{0, 110} : Vector2{0, 130};
    // The frame shares the area's centre and is 36 larger both ways, so 18 units of border show on
    // each side.
    RectTransform& frame = UI::CreateRect(root, "PlayAreaFrame", {0.5f, 0.5f}, areaAt, areaSize + Vector2{36, 36});
    UI::Rounded(UI::AddImage(frame, Color::Rgba8(122, 74, 44)), 40).raycastTarget = false;
    RectTransform& container = UI::CreateRect(root, "PlayArea", {0.5f, 0.5f}, areaAt, areaSize);
    UI::Rounded(UI::AddImage(container, Color::Rgba8(238, 226, 198)), 28).raycastTarget = false;
    BuildWalls(container, areaSize);
    game.Container = container;
    game.TargetTemplate = BuildTargetTemplate(root);

    // The sling at the bottom: a base that never turns (the stone rests in it), the fork that
    // turns with the aim, and the aiming arrow on the fork.
    RectTransform& base = UI::CreateRect(root, "ShooterBase", {0.5f, 0}, {0, wide ? 240.0f : 330.0f}, {320, 248});
    // The fork turns about its foot; its band crosses the base's centre, where the stone rests.
    RectTransform& fork = UI::CreateRect(base.GetGameObject(), "Shooter", {0.5f, 0.5f}, {0, -194}, {300, 340});
    // The turning point is 34 units above the fork's lower edge (0.1 of 340) and 194 below the
    // base's centre. The solver presses at this same point and measures its pull from it.
    fork.pivot = {0.5f, 0.1f};
    Image& forkImage = UI::AddImage(fork, Color::Rgba8(150, 96, 56), Shapes::RoundedRect(30));
    forkImage.preserveAspect = true;
    RectTransform& arrow = UI::CreateRect(fork.GetGameObject(), "ArrowHelper", {0.5f, 1}, {0, 40}, {22, 460});
    // Pivoted at its lower end and parented to the fork, the arrow starts 40 above the fork's top
    // and swings with the aim.
    arrow.pivot = {0.5f, 0};
    UI::Rounded(UI::AddImage(arrow, Color::Rgba8(255, 240, 200, 170)), 10).raycastTarget = false;
    RectTransform& head = UI::CreateRect(arrow.GetGameObject(), "Head", {0.5f, 1}, {0, 0}, {70, 70});
    UI::AddImage(head, Color::Rgba8(255, 240, 200, 200), Shapes::Disc(70)).raycastTarget = false;
    auto& shooter = fork.GetGameObject().AddComponent<ShooterController>();
    shooter.ArrowHelper = arrow.GetGameObject();
    shooter.shooterImage = forkImage;
    shooter.game = game;

    RectTransform& stone = UI::CreateRect(base.GetGameObject(), "Projectile", {0.5f, 0.5f}, {0, 0}, {90, 90});
    GameObject& so = stone.GetGameObject();
    so.layer = Layers::NameToLayer(kProjectileLayer);
    Image& stoneImage = UI::AddImage(stone, Color::White(), Shapes::Disc(96));
    stoneImage.preserveAspect = true;
    // The stone lies over the fork, so it must let pointer presses through to the shooter, which
    // handles them.
    stoneImage.raycastTarget = false;
    auto& stoneBody = so.AddComponent<Rigidbody2D>();
    // A kinematic body is not pushed off course by what it hits, so its flight stays under the
    // projectile component's control. Bullet mode asks for contact checks between steps, since the
    // stone covers about 40 units in each one.
    stoneBody.SetType(BodyType::Kinematic);
    stoneBody.SetBullet(true);
    so.AddComponent<Collider2D>().shape = ColliderShape::Circle;
    auto& projectile = so.AddComponent<ProjectileController>();
    projectile.SlingshotController = game;
    projectile.ShooterController = shooter;
    projectile.Image = stoneImage;
    projectile.rectTransform = stone;
    projectile.rigidbody = stoneBody;
    // The shooter and the stone refer to each other; the shooter exists first, so its half of the
    // link has to wait until here.
    shooter.ProjectileController = projectile;
    game.ShooterController = shooter;
    game.ProjectileController = projectile;
    game.ShooterImage = forkImage;

    const float counterY = wide ? 150.0f : 170.0f;
    // The counters are anchored to opposite lower corners, so the right one needs a negative x to
    // sit inside the canvas.
    game.AmmoLeftText = Orvik::MiniGames::CountBox(root, "Ammo", {0, 0}, {wide ? 250.0f : 220.0f, counterY}, "Pierres");
    game.TargetsCountText = Orvik::MiniGames::CountBox(root, "Targets", {1, 0}, {wide ? -250.0f : -220.0f, counterY}, "Cibles");

    // The template needs the finished game component; the solver later reads the win and lose
    // popups through it.
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), wide});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Slingshot
