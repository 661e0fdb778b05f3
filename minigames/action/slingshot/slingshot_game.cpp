/*
 * Plays a slingshot round through routines that hand over to one another. A touch starts Aim,
 * which turns the shooter and on release passes a direction to Shoot; Flight then moves the
 * projectile step by step until it hits or leaves the screen. A contact lowers the target's HP,
 * and the end of its animation calls CheckLoose and, after a death, CheckWin. The flag
 * isReadyToShoot closes the circle: Aim clears it and waits, and the projectile sets it once
 * another shot is possible. SlingshotController keeps the counts and decides the end.
 */
#include "minigames/action/slingshot/slingshot_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "configuration/parsing.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Rovanter::Slingshot {
namespace {
using Engine::Vector2;
constexpr int kPlacementTries = 1000;
constexpr Vector2 kUp{0, 1};

// The up vector of a rectangle turned by `degrees`.
Vector2 UpOf(float degrees) { return RotateVector(kUp, degrees); }

// Takes centres and full sizes. Two 4 by 2 rectangles with centres 3 apart in x share a strip 1
// wide and 2 high, so 2. Both sides must be tested, because two negative ones would multiply to a
// positive area.
float OverlapArea(Vector2 ca, Vector2 sa, Vector2 cb, Vector2 sb) {
    const float w = std::min(ca.x + sa.x / 2, cb.x + sb.x / 2) - std::max(ca.x - sa.x / 2, cb.x - sb.x / 2);
    const float h = std::min(ca.y + sa.y / 2, cb.y + sb.y / 2) - std::max(ca.y - sa.y / 2, cb.y - sb.y / 2);
    return w > 0 && h > 0 ? w * h : 0;  // touching edges do not overlap
}
}  // namespace

// ---------------------------------------------------------------- projectile

void ProjectileController::OnEnable() {
    // References that are already set are kept; only empty ones are looked up.
    if (!rectTransform) rectTransform = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rigidbody) rigidbody = GetGameObject().GetComponent<Engine::Rigidbody2D>();
    if (!Image) Image = GetGameObject().GetComponent<Engine::Image>();
    if (auto* c = GetGameObject().GetComponent<Engine::Collider2D>())
        contact_ = c->collisionEnter.AddListener([this](const Engine::Collision2D&) {
            // The contact just leaves a flag, which Flight acts on when it next resumes. Touches
            // outside a flight are ignored.
            if (IsShooting) hasHitTarget = true;
        });
}

void ProjectileController::OnDisable() {
    // Without the removal, each new enabling would add one more listener.
    if (auto* c = GetGameObject().GetComponent<Engine::Collider2D>()) c->collisionEnter.RemoveListener(contact_);
}

void ProjectileController::Init() {
    AmmoLeft = MaxAmmo;
    // Wherever the projectile lies at this call becomes the place Rest returns it to.
    if (rectTransform) startPosition = rectTransform->anchoredPosition;
    if (rigidbody) {
        rigidbody->SetVelocity({});
        rigidbody->SetAngularVelocity(0);
    }
    hasHitTarget = false;
}

void ProjectileController::Rest(bool visible) {
    if (rectTransform) rectTransform->anchoredPosition = startPosition;
    // Hiding switches off the picture and the collider but leaves the object active, so an unseen
    // projectile at the start position touches nothing.
    if (Image) Image->SetEnabled(visible);
    if (auto* c = GetGameObject().GetComponent<Engine::Collider2D>()) c->SetEnabled(visible);
    if (rigidbody) {
        rigidbody->SetVelocity({});
        rigidbody->SetAngularVelocity(0);
    }
}

void ProjectileController::ResetProjectile() {
    // Stopped first, or a flight still waiting out its pause would go on into the new round and
    // change its state.
    if (flight_) StopRoutine(flight_);
    flight_ = {};
    AmmoLeft = MaxAmmo;
    hasHitTarget = false;
    IsShooting = false;
    Rest(true);
    if (auto* game = SlingshotController.Get()) game->UpdateAmmoLeftText(AmmoLeft);
    if (auto* shooter = ShooterController.Get()) shooter->isReadyToShoot = true;
}

void ProjectileController::Shoot(Vector2 direction) {
    // One flight at a time; a refused call costs no ammo.
    if (IsShooting) return;
    flight_ = StartRoutine(Flight(direction));
}

Engine::Routine ProjectileController::Flight(Vector2 direction) {
    IsShooting = true;
    hasHitTarget = false;
    // Ammo is spent on release, so it already reads 0 while the last shot is flying. CheckLoose
    // therefore looks at IsShooting too.
    --AmmoLeft;
    if (auto* game = SlingshotController.Get()) game->UpdateAmmoLeftText(AmmoLeft);
    // The distance covered in one fixed step, whatever the length of the direction given: (3, 4)
    // with a factor of 40 gives (24, 32).
    const Vector2 step = direction.Normalized() * SpeedFactor;
    auto onScreen = [this] {
        const Engine::Screen& s = GetWorld().screen;
        // One corner on the screen is enough, so the flight goes on until all four are outside.
        for (Vector2 p : rectTransform->GetWorldCorners())
            if (p.x >= 0 && p.x <= static_cast<float>(s.width) && p.y >= 0 && p.y <= static_cast<float>(s.height)) return true;
        return false;
    };
    // The hit is tested beside the screen so that a contact right at the edge is still handled as
    // a hit and not as a miss.
    while (rectTransform && rigidbody && (hasHitTarget || onScreen())) {
        if (hasHitTarget) {
            Rest(false);
            co_await Engine::WaitSeconds{1};
            // Cleared before CheckLoose, which returns at once while a shot is in flight.
            IsShooting = false;
            if (AmmoLeft > 0) {
                Rest(true);
                if (auto* shooter = ShooterController.Get()) shooter->isReadyToShoot = true;
            } else if (auto* game = SlingshotController.Get()) {
                // The last stone came back from a target that survived it: nothing else would end the game.
                game->CheckLoose();
            }
            if (rigidbody) rigidbody->SetVelocity({});
            co_return;
        }
        rigidbody->MovePosition(rigidbody->Position() + step);
        co_await Engine::NextFixedStep{};
    }
    // The way out for a miss. With ammo left the projectile returns and frees the shooter at once;
    // without, the flag stays down and the round may be lost.
    IsShooting = false;
    if (AmmoLeft <= 0) {
        if (auto* game = SlingshotController.Get()) game->CheckLoose();
    } else {
        Rest(true);
        if (auto* shooter = ShooterController.Get()) shooter->isReadyToShoot = true;
    }
    if (rigidbody) {
        rigidbody->SetVelocity({});
        rigidbody->SetAngularVelocity(0);
    }
}

// ---------------------------------------------------------------- shooter

void ShooterController::Init() {
    if (auto* arrow = ArrowHelper.Get()) arrow->SetActive(false);
    if (auto* image = shooterImage.Get(); image && ShooterLoadedSprite) image->sprite = ShooterLoadedSprite;
    isReadyToShoot = true;
    // Unit vectors 45 degrees to either side of straight up, the furthest that AimTowards lets the
    // shooter turn.
    leftLimitVector = {-0.70710677f, 0.70710677f};
    rightLimitVector = {0.70710677f, 0.70710677f};
}

void ShooterController::OnPointerDown(Engine::PointerEventData& e) {
    // aiming_ stays set from the press until the shooter is reloaded, so a second finger cannot
    // start another aim.
    if (!isReadyToShoot || aiming_) return;
    if (auto* g = game.Get(); g == nullptr || !g->IsPlaying()) return;
    aiming_ = StartRoutine(Aim(e.pointerId));
}

void ShooterController::AimTowards(Vector2 wanted) {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return;
    const Vector2 up = UpOf(rect->localRotationZ);
    // A touch almost on the shooter's centre gives no usable direction, so the previous one is
    // kept.
    if (wanted.SqrLength() > 1e-6f) {
        const float limit = MaxAngularSpeed * Engine::Mathf::Rad2Deg;
        // The turn is measured from where the shooter points now and limited per call. If the
        // limit were 10 degrees, a wish 30 degrees away would take three frames.
        direction = RotateVector(up, std::clamp(SignedAngle(up, wanted), -limit, limit)).Normalized();
    }
    const float a = SignedAngle(kUp, direction);
    // Positive angles lie to the left. A direction at 50 degrees is brought back to the left limit
    // at 45.
    if (a < -45) direction = rightLimitVector;
    if (a > 45) direction = leftLimitVector;
    rect->localRotationZ = SignedAngle(kUp, direction);
}

Engine::Routine ShooterController::Aim(int pointerId) {
    isReadyToShoot = false;
    if (auto* arrow = ArrowHelper.Get()) arrow->SetActive(true);
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    for (;;) {
        const Engine::Touch* t = GetWorld().input.FindTouch(pointerId);
        if (t == nullptr || t->phase == Engine::TouchPhase::Ended || t->phase == Engine::TouchPhase::Canceled) break;
        // The shot goes opposite to the pull: with the shooter at (500, 300) and the finger at
        // (500, 200), the wish is (0, 100), straight up.
        if (rect) AimTowards(rect->position() - t->position);
        co_await Engine::NextFrame{};
    }
    if (auto* arrow = ArrowHelper.Get()) arrow->SetActive(false);
    auto* g = game.Get();
    // Checked again, since the game may have ended while the finger was down.
    if (g != nullptr && g->IsPlaying() && ProjectileController) {
        ProjectileController->Shoot(direction);
        if (auto* image = shooterImage.Get(); image && ShooterUnloadedSprite) image->sprite = ShooterUnloadedSprite;
        // The projectile sets the flag when it is ready again; until then the unloaded picture
        // stays.
        co_await Engine::WaitUntil{[this] { return isReadyToShoot; }};
    } else {
        // No flight was started that could set the flag, so it is given back here.
        isReadyToShoot = true;
    }
    if (auto* image = shooterImage.Get(); image && ShooterLoadedSprite) image->sprite = ShooterLoadedSprite;
    aiming_ = {};
}

// ---------------------------------------------------------------- targets

void TargetController::OnEnable() {
    if (!Rigidbody) Rigidbody = GetGameObject().GetComponent<Engine::Rigidbody2D>();
    if (!animator) animator = GetGameObject().GetComponent<Engine::Animator>();
    projectileLayer_ = Engine::Layers::Find(kProjectileLayer);
    if (auto* c = GetGameObject().GetComponent<Engine::Collider2D>()) {
        enter_ = c->collisionEnter.AddListener([this](const Engine::Collision2D& col) { OnContact(col, true); });
        // Lasting contact steers the target away as well, but passes false so that one hit does
        // not cost HP on every step.
        stay_ = c->collisionStay.AddListener([this](const Engine::Collision2D& col) { OnContact(col, false); });
    }
}

void TargetController::OnDisable() {
    if (auto* c = GetGameObject().GetComponent<Engine::Collider2D>()) {
        c->collisionEnter.RemoveListener(enter_);
        c->collisionStay.RemoveListener(stay_);
    }
}

void TargetController::OnStart() {
    isBeingHit = false;
    direction = {Engine::Random::Value(), Engine::Random::Value()};
    // A target without speed is pinned, so that a hit cannot push or turn it.
    if (SpeedFactor == 0 && Rigidbody) {
        Rigidbody->SetFreezePosition(true, true);
        Rigidbody->SetFreezeRotation(true);
    }
    StartRoutine(WakeUp());
}

Engine::Routine TargetController::WakeUp() {
    co_await Engine::WaitSeconds{1};
    inited = true;
}

void TargetController::OnFixedUpdate() {
    // During a hit the velocity is left alone, otherwise this step would wipe out the impulse from
    // OnContact.
    if (!Rigidbody || SpeedFactor == 0 || isBeingHit) return;
    const auto* game = SlingshotController.Get();
    // Targets hold still for their first second, until WakeUp sets inited, and whenever the game
    // is not in play.
    if (!inited || game == nullptr || game->State() != Orvik::MiniGames::GameState::PLAY) {
        Rigidbody->SetVelocity({});
        return;
    }
    // The step's displacement as a velocity, so the solver stops it at walls and other targets
    // instead of pushing it through them.
    Rigidbody->SetVelocity(direction.Normalized() * (SpeedFactor / Time().fixedDeltaTime));
}

void TargetController::OnContact(const Engine::Collision2D& c, bool began) {
    const Engine::Collider2D* other = c.other.Get();
    if (other == nullptr) return;
    // Testing HP keeps a target that is already dying from being counted a second time.
    if (began && other->Layer() == projectileLayer_ && HP > 0) {
        isBeingHit = true;
        if (SpeedFactor != 0 && Rigidbody) {
            Rigidbody->SetVelocity({});
            Rigidbody->AddImpulse(c.relativeVelocity * ImpactForceFactor);
        }
        if (auto* a = animator.Get()) a->SetTrigger("DamageTaken");
        if (--HP <= 0) {
            // The count drops with the fatal hit, not after the animation. If that hit used the
            // last stone, CheckLoose sees no targets left and does not call it a loss.
            if (auto* game = SlingshotController.Get()) game->SetTargetLeft(game->TargetLeft() - 1);
            if (auto* a = animator.Get()) a->SetBool("Die", true);
        }
    }
    // Off the surface it met, turned a little at random.
    direction = RotateVector(-c.normal, RandomAngle.GetRandomValue());
}

void TargetController::AnimationEnded() {
    // A dead target is finished by DieAnimationEnded instead; it must not start moving again.
    if (HP <= 0) return;
    isBeingHit = false;
    if (auto* game = SlingshotController.Get()) game->CheckLoose();
}

void TargetController::DieAnimationEnded() {
    auto* game = SlingshotController.Get();
    if (game != nullptr) {
        // Taken off the list before CheckWin may order a new target, so its place counts as free.
        if (auto* rect = GetGameObject().GetComponent<Engine::RectTransform>()) game->RemoveFromList(*rect);
        // Asked first: if the ammo is gone while targets remain, the round ends here and CheckWin
        // then orders no replacement.
        game->CheckLoose();
        game->CheckWin();
    }
    GetWorld().Destroy(&GetGameObject());
}

void TargetShaderAnimation::OnStart() {
    // A private copy, so that fading one target does not fade the others that share the material.
    material_ = std::make_shared<Engine::Material>(sharedMaterial ? *sharedMaterial : Engine::Material{});
}

void TargetShaderAnimation::OnLateUpdate() {
    if (const auto* image = GetGameObject().GetComponent<Engine::Image>()) BlendFade = image->color.a;
    if (material_) material_->SetFloat(kFadeProperty, BlendFade);
}

// ---------------------------------------------------------------- game

void SlingshotController::SetTargetLeft(int value) {
    targetLeft_ = value;
    // Rewritten with each change of the count: 3 left of 10 reads "3/10".
    if (auto* t = TargetsCountText.Get()) t->text = std::to_string(targetLeft_) + "/" + std::to_string(NumberOfTargetToDestroy);
}

void SlingshotController::UpdateAmmoLeftText(int ammo) {
    if (auto* t = AmmoLeftText.Get()) t->text = std::to_string(ammo);
}

void SlingshotController::OnStart() {
    if (TestWithoutJson) Init();
}

void SlingshotController::Init() {
    using Configuration::SetAnchorPosition;
    using Configuration::SetAnchorSize;
    gameEnded = false;
    SetTargetLeft(NumberOfTargetToDestroy);
    if (auto* shooter = ShooterController.Get()) {
        shooter->ShooterLoadedSprite = ShooterLoadedSprite;
        shooter->ShooterUnloadedSprite = ShooterUnloadedSprite;
        shooter->Init();
    }
    const Vector2 area = Container ? Container->size() : Vector2{};
    if (auto* t = TargetTemplate.Get()) {
        targetSize = SetAnchorSize(TargetSize, area);
        if (auto* rect = t->GetComponent<Engine::RectTransform>()) rect->sizeDelta = targetSize;
        // Half a target as a share of the area, the margin PlaceTarget keeps from the walls.
        spawOffsetSize = TargetSize * 0.5f;
        if (auto* tc = t->GetComponent<TargetController>()) {
            // Written to the template, from which CreateTarget makes its copies, so this must come
            // before the first targets are created.
            tc->HP = TargetHp;
            tc->SpeedFactor = TargetSpeed;
        }
        if (auto* image = t->GetComponent<Engine::Image>(); image && TargetSprite) image->sprite = TargetSprite;
    }
    if (auto* p = ProjectileController.Get()) {
        if (p->Image && ProjectileSprite) p->Image->sprite = ProjectileSprite;
        if (auto* rect = p->rectTransform.Get()) {
            const Engine::RectTransform* parent = rect->ParentRect();
            const Vector2 parentSize = parent ? parent->size() : Vector2{};
            rect->anchoredPosition = SetAnchorPosition(ProjectileStartPosition, parentSize);
            rect->sizeDelta = SetAnchorSize(ProjectileSize, parentSize);
        }
        p->MaxAmmo = NumberOfAmmo;
        p->SpeedFactor = ProjectileSpeed;
        p->ResetProjectile();
        p->Init();
    }
    ShooterImageMaterial = MaskProjectile ? MaskMaterial : nullptr;
    UpdateAmmoLeftText(NumberOfAmmo);
    if (!randomRectransformCheck && Container) {
        Engine::GameObject& probe = Container->GetGameObject().AddChild("TargetPositionProbe");
        auto& rect = probe.AddComponent<Engine::RectTransform>();
        randomRectransformCheck = rect;
    }
    if (auto* probe = randomRectransformCheck.Get()) probe->sizeDelta = targetSize;
    // Old targets go first, because those still listed would be counted as obstacles for the new
    // ones.
    ClearTargets();
    CreateInitialTargets();
}

void SlingshotController::CreateInitialTargets() {
    nextTargetPositionIndex = 0;
    created_ = 0;
    // With 3 to destroy and room for 5, limited spawning starts with 3 targets; otherwise 5
    // appear.
    const int count = LimitedSpawn ? std::min(NumberOfTargetToDestroy, MaxNumberOfEnneyOnScreen) : MaxNumberOfEnneyOnScreen;
    for (int i = 0; i < count; ++i)
        if (!CreateTarget()) break;
}

std::optional<Vector2> SlingshotController::PlaceTarget() {
    // Fixed positions are used up in order, replacements included, and chance takes over after the
    // last. A new round begins again at the first.
    if (nextTargetPositionIndex < static_cast<int>(TargetRelativeStartPositions.size()))
        return TargetRelativeStartPositions[static_cast<size_t>(nextTargetPositionIndex++)];
    const Vector2 area = Container ? Container->size() : Vector2{};
    // Keeps the whole target inside. A width of 0.2 gives an offset of 0.1 and centres from 0.1 to
    // 0.9; one wider than the area is capped at 0.5 and lands in the middle.
    const Vector2 lo{std::min(spawOffsetSize.x, 0.5f), std::min(spawOffsetSize.y, 0.5f)};
    const Vector2 hi{std::max(1 - spawOffsetSize.x, 0.5f), std::max(1 - spawOffsetSize.y, 0.5f)};
    Vector2 best;
    float bestOverlap = -1;
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        const Vector2 candidate{Engine::Random::Range(lo.x, hi.x), Engine::Random::Range(lo.y, hi.y)};
        const Vector2 centre = Configuration::SetAnchorPosition(candidate, area);
        if (auto* probe = randomRectransformCheck.Get()) probe->anchoredPosition = centre;
        float overlap = 0;
        for (const auto& r : rectList)
            if (const Engine::RectTransform* other = r.Get())
                overlap += OverlapArea(centre, targetSize, other->localPosition(),
                                       Vector2::Scale(other->size(), {other->localScale.x, other->localScale.y}));
        // The first free spot wins. The result is a share of the area, not pixels; CreateTarget
        // converts it.
        if (overlap == 0) return candidate;
        // A negative best means no spot noted yet. Overlaps of 40, 12 and 30 leave the second
        // candidate as the choice.
        if (bestOverlap < 0 || overlap < bestOverlap) bestOverlap = overlap, best = candidate;
    }
    // A play area too small for its targets: the target still comes, where it overlaps least,
    // so the targets to destroy stay reachable.
    Engine::Log::Error("Can't fin suitable position for target");
    return best;
}

bool SlingshotController::CreateTarget() {
    Engine::GameObject* source = TargetTemplate.Get();
    if (source == nullptr || !Container) return false;
    const std::optional<Vector2> at = PlaceTarget();
    if (!at) return false;
    Engine::GameObject& copy = GetWorld().Instantiate(*source, &Container->GetGameObject());
    copy.name = "Target" + std::to_string(created_);
    auto* rect = copy.GetComponent<Engine::RectTransform>();
    rect->anchoredPosition = Configuration::SetAnchorPosition(*at, Container->size());
    if (auto* tc = copy.GetComponent<TargetController>()) tc->SlingshotController = *this;
    rectList.emplace_back(rect);
    ++created_;
    // Activated last, when the copy already has its position and its link to this controller.
    copy.SetActive(true);
    return true;
}

void SlingshotController::ClearTargets() {
    for (auto& r : rectList)
        if (r) GetWorld().Destroy(&r->GetGameObject());
    rectList.clear();
    // Makes replacements still waiting in SpawnLater outdated: one started under number 4 finds 5
    // and creates nothing.
    ++spawnGeneration_;
}

void SlingshotController::RemoveFromList(Engine::RectTransform& rect) {
    // References to targets that no longer exist are swept out along with the given one.
    std::erase_if(rectList, [&](const Engine::Ref<Engine::RectTransform>& r) { return !r || r.Get() == &rect; });
}

Engine::Routine SlingshotController::SpawnLater(int generation) {
    co_await Engine::WaitSeconds{Engine::Random::Range(0.5f, 1.5f)};
    if (generation == spawnGeneration_ && !gameEnded) CreateTarget();
}

void SlingshotController::CheckWin() {
    if (gameEnded) return;
    if (targetLeft_ > 0) {
        // Enough targets are already on screen. With 3 allowed at once and 3 left, two are showing
        // and one more is needed; with 2 left, both are there.
        if (LimitedSpawn && targetLeft_ < MaxNumberOfEnneyOnScreen) return;
        StartRoutine(SpawnLater(spawnGeneration_));
        return;
    }
    // Set before the listeners run, so that a check called from one of them cannot end the round
    // twice.
    gameEnded = true;
    Engine::Log::Info("Win");
    Win.Invoke();
    WinGame();
}

void SlingshotController::CheckLoose() {
    if (gameEnded) return;
    const auto* p = ProjectileController.Get();
    // A stone in the air may still hit, so the verdict waits for Flight to ask again.
    if (p != nullptr && p->IsShooting) return;
    // The last target is already down, and its death animation will bring the win.
    if (targetLeft_ <= 0) return;
    if (p != nullptr && p->AmmoLeft > 0) return;
    gameEnded = true;
    Engine::Log::Info("Loose");
    Loose.Invoke();
    LoseGame();
}

void SlingshotController::ResetSlingshot() {
    // Starts the round over with the values Init last set on the template, the projectile and the
    // shooter. Clearing gameEnded lets the two checks work again.
    gameEnded = false;
    SetTargetLeft(NumberOfTargetToDestroy);
    ClearTargets();
    CreateInitialTargets();
    if (auto* p = ProjectileController.Get()) p->ResetProjectile();
    if (auto* shooter = ShooterController.Get()) shooter->Init();
}

void SlingshotController::ResetGame() {
    MiniGame::ResetGame();
    ResetSlingshot();
}

}  // namespace Rovanter::Slingshot
