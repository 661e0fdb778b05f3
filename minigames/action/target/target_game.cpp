/*
 * Runs the duel: missiles fly and decide what they hit, the target wanders and fires, and the game
 * keeps score, lives and the launcher. SetContent spreads the configured values and puts launcher
 * and target in their places; from then on both sides fire by cloning the same missile template,
 * placing and activating the clone and calling Init on it. A missile's trigger reports back
 * through HitEnnemy and HitPlayer, which end the game. The game's PLAY state is shared by all
 * three: outside it missiles stand still, the target waits and presses are ignored.
 */
#include "minigames/action/target/target_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace Rovanter::TargetDuel {
namespace {
using Engine::Vector2;
using Orvik::MiniGames::GameState;
// A start time so far in the past that any wait measured from it is already over: at time 0 the
// difference is 99 seconds, against waits of a second or two. The target's shot timer instead
// compares with it directly, to see that it has not been armed.
constexpr float kNotYet = -99;
// Pictures are shown at their pixel size, brought down to this on their longer side.
constexpr float kMaxPictureSide = 420;

// Scales both sides by the same factor, so the proportions stay. An 840 by 600 sprite is halved to
// 420 by 300; one of 300 by 200 keeps its size, as small pictures are not enlarged.
Vector2 PictureSize(const Engine::SpritePtr& sprite, Vector2 fallback) {
    if (!sprite) return fallback;
    Vector2 size = sprite->rect.size();
    const float side = std::max(size.x, size.y);
    if (side > kMaxPictureSide) size = size * (kMaxPictureSide / side);
    return size;
}
float Draw(Vector2 range) { return Engine::Random::Range(range.x, range.y); }
}  // namespace

// ---------------------------------------------------------------- missiles

void Missile::OnEnable() {
    // The listener captures this missile, so its id is kept for OnDisable to remove exactly this
    // one before the missile is gone.
    if (auto* c = Collider.Get()) trigger_ = c->triggerEnter.AddListener([this](Engine::Collider2D& other) { OnTrigger(other); });
}

void Missile::OnDisable() {
    if (auto* c = Collider.Get()) c->triggerEnter.RemoveListener(trigger_);
}

void Missile::Init(float lifetime, float speed, const MissileData& data, TargetGame& game) {
    // The caller must have set the rotation already, because the flight direction is worked out
    // from it once, here. A negative speed flies down.
    Game = game;
    if (auto* image = MissileSprite.Get()) {
        image->sprite = data.MissileSprite;
        image->SetEnabled(true);
    }
    if (auto* rect = RectTransform.Get()) rect->sizeDelta = PictureSize(data.MissileSprite, {70, 110});
    Type = data.Type;
    CanBeBlock = data.CanBeBlocked;
    if (auto* body = Rigidbody.Get()) body->SetType(Engine::BodyType::Dynamic);
    speedVector = {0, speed};
    // This is the upward direction turned by the angle: at 0 degrees the flight is (0, speed), at
    // 90 degrees it is (-speed, 0).
    const float turn = RectTransform ? RectTransform->localRotationZ * Engine::Mathf::Deg2Rad : 0;
    flight_ = {-std::sin(turn) * speed, std::cos(turn) * speed};
    StartRoutine(Expire(lifetime));
}

Engine::Routine Missile::Expire(float lifetime) {
    // The countdown is started once, in Init, so a missile sent back by the launcher has only the
    // rest of its time left.
    co_await Engine::WaitSeconds{lifetime};
    Gone();
}

void Missile::Gone() {
    // The lifetime, the board limit and a hit can each end a missile. The flag lets the first of
    // them through and also keeps a missile already given up from moving or scoring again.
    if (gone_) return;
    gone_ = true;
    GetWorld().Destroy(&GetGameObject());
}

void Missile::OnFixedUpdate() {
    TargetGame* game = Game.Get();
    Engine::Rigidbody2D* body = Rigidbody.Get();
    if (game == nullptr || body == nullptr || gone_) return;
    // The velocity is set anew at each physics step, so missiles halt when play stops and take up
    // the same flight when it resumes.
    body->SetVelocity(game->Playing() ? flight_ : Vector2{});
    // Far off the board it can meet nothing any more.
    if (const auto* board = game->GameImage.Get(); board && RectTransform) {
        // Positions count from the board's centre. On a board of 1440 by 1480 a missile goes once
        // it is beyond 1020 sideways or 1040 up or down.
        const Vector2 at = RectTransform->anchoredPosition, half = board->size() * 0.5f;
        if (std::fabs(at.x) > half.x + 300 || std::fabs(at.y) > half.y + 300) Gone();
    }
}

void Missile::OnTrigger(Engine::Collider2D& other) {
    TargetGame* game = Game.Get();
    if (game == nullptr || gone_ || !game->Playing()) return;
    Engine::GameObject& o = other.GetGameObject();
    // The order of the cases matters: a target missile is first checked against the launcher,
    // where it is either sent back or costs a life.
    if (Type == MissileType::TARGET && &other == game->LauncherCollider.Get()) {
        if (CanBeBlock) {
            // A blocked missile is not replaced but changes sides: picture and flight are
            // reversed, and as a PLAYER missile it can now score on the target and no longer
            // reacts to the launcher.
            if (auto* rect = RectTransform.Get()) rect->localScale.y = -rect->localScale.y;
            flight_ = -flight_;
            speedVector = -speedVector;
            Type = MissileType::PLAYER;
        } else if (game->IsLauncherThePlayer) {
            game->HitPlayer(-1);
            Gone();
        }
    } else if (Type == MissileType::TARGET && o.GetComponent<TargetPlayer>() != nullptr && !game->IsLauncherThePlayer) {
        // Applies when the launcher is not what loses lives. The missile vanishes in either case,
        // but a life is lost only in games where the player can fire.
        if (game->CanPlayerShot) game->HitPlayer(-1);
        Gone();
    } else if (Type == MissileType::PLAYER && o.GetComponent<Target>() != nullptr) {
        game->HitEnnemy(1);
        Gone();
    } else if (const Missile* m = o.GetComponent<Missile>(); m != nullptr && m->Type != Type && game->CanPlayerShot) {
        // Opposing missiles cancel out, and each removes only itself. In a game without player
        // shots this is off, so a returned missile can pass through incoming fire to the target.
        Gone();
    }
}

// ---------------------------------------------------------------- target

void Target::Initialize(const std::vector<MissileData>& missiles, TargetGame& game, const TargetData& data) {
    Missiles = missiles;
    Game = game;
    if (auto* rect = RectTransform.Get()) {
        rect->anchoredPosition = data.StartPosition;
        if (auto* image = rect->GetGameObject().GetComponent<Engine::Image>())
            rect->sizeDelta = PictureSize(image->sprite, rect->sizeDelta);
    }
    // Every new content starts from its own place (the scene may be filled more than once).
    startPosition = data.StartPosition;
    // The configured values are factors: a missile speed of 0.6 on a base of 900 gives 540 units
    // per second.
    MissileSpeed = data.MissileSpeed * game.BaseSpeed;
    TimeBetweenShots = game.TimeBetweenShots;
    TimeBetweenMovement = game.TimeBetweenMovement;
    StayTime = game.StayTime;
    // This is the length of one step on each axis, not the reach of the wandering, which MoveX and
    // MoveY set.
    MaxDistanceToMove = game.TargetMaxMove * data.MaxDistanceToMove;
    MoveX = data.MoveX;
    MoveY = data.MoveY;
    ResetTarget();
}

void Target::ResetTarget() {
    if (auto* rect = RectTransform.Get()) rect->anchoredPosition = startPosition;
    // With the destination on the target itself and no move under way, the first playing step of
    // Move finds its rest long over and picks a new goal at once.
    if (auto* d = Destination.Get()) d->anchoredPosition = startPosition;
    moveVector = {};
    canMove = false;
    startMoveTime = startStayTime = startShotTime = kNotYet;
}

bool Target::Playing() const {
    const TargetGame* game = Game.Get();
    return CanPlay && game != nullptr && game->Playing();
}

void Target::OnFixedUpdate() {
    if (Playing()) Move();
}

void Target::Move() {
    // Each call does one of three things: take a step towards the destination, begin a rest on
    // arrival, or pick the next goal when the rest is over. canMove marks a journey whose arrival
    // has not been handled yet, so the rest is drawn once per journey.
    Engine::RectTransform* rect = RectTransform.Get();
    Engine::RectTransform* destination = Destination.Get();
    if (rect == nullptr || destination == nullptr) return;
    const float now = static_cast<float>(Time().time);
    const Vector2 at = rect->anchoredPosition, to = destination->anchoredPosition;
    if (Vector2::Distance(at, to) >= 1) {
        if (now - startMoveTime > timeBetweenMovement) {
            const Vector2 left = to - at;
            // The last step on each axis is cut to what is left, so the target does not overshoot.
            // For a goal 100 to the right with steps of 9, eleven steps cover 99 and the twelfth
            // is 1.
            if (std::fabs(left.x) < std::fabs(moveVector.x)) moveVector.x = left.x;
            if (std::fabs(left.y) < std::fabs(moveVector.y)) moveVector.y = left.y;
            rect->anchoredPosition = at + Vector2(moveVector);
            startMoveTime = now;
        }
    } else if (canMove) {
        stayTime = Draw(StayTime);
        startStayTime = now;
        canMove = false;
    } else if (now - startStayTime > stayTime && !Directions.empty()) {
        const MoveDirection kind = Directions[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(Directions.size())))];
        const float dx = kind == MoveDirection::VERTICAL ? 0 : Draw(MoveX);
        const float dy = kind == MoveDirection::HORIZONTAL ? 0 : Draw(MoveY);
        // Goals are offsets from the start position, not from the current place, so the target
        // cannot drift away. Starting at height 470 with a MoveY of -160 to 100, it stays between
        // 310 and 570.
        const Vector2 goal = Vector2(startPosition) + Vector2{dx, dy};
        destination->anchoredPosition = goal;
        moveVector = {goal.x < at.x ? -MaxDistanceToMove.x : MaxDistanceToMove.x,
                      goal.y < at.y ? -MaxDistanceToMove.y : MaxDistanceToMove.y, 0};
        timeBetweenMovement = Draw(TimeBetweenMovement);
        // Lets the first step of the new journey happen without a wait.
        startMoveTime = kNotYet;
        canMove = true;
    }
}

void Target::OnUpdate() {
    if (!Playing()) return;
    const float now = static_cast<float>(Time().time);
    // The first playing frame only arms the timer, so the target does not fire the moment play
    // begins but after a full drawn interval.
    if (startShotTime == kNotYet) {
        startShotTime = now;
        timeBetweenShots = Draw(TimeBetweenShots);
    } else if (now - startShotTime > timeBetweenShots) {
        Shoot();
        startShotTime = now;
        timeBetweenShots = Draw(TimeBetweenShots);
    }
}

void Target::Shoot() {
    TargetGame* game = Game.Get();
    Missile* source = game ? game->MissileTemplate.Get() : nullptr;
    if (Missiles.empty() || source == nullptr || !RectTransform) return;
    // The clone gets the template's parent, the board, so the target's anchored position can be
    // copied as it stands.
    Missile& m = GetWorld().Instantiate(*source, source->GetGameObject().Parent());
    m.RectTransform->anchoredPosition = RectTransform->anchoredPosition;
    m.RectTransform->localRotationZ = 0;
    m.GetGameObject().SetActive(true);
    // The minus sends the missile down. A kind is drawn anew for each shot, so a kind listed twice
    // comes up twice as often.
    m.Init(15, -MissileSpeed, Missiles[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(Missiles.size())))], *game);
}

// ---------------------------------------------------------------- game

void TargetGame::SetContent(const TargetDuel::PlayerData& player, const TargetDuel::TargetData& target,
                            const std::vector<MissileData>& missiles, bool shot) {
    CanPlayerShot = shot;
    PlayerData = player;
    TargetData = target;
    AllMissiles = missiles;
    // A factor of 1.4 gives 900 * 1.4 = 1260 units per second, which over the 3 seconds of
    // ShotLife is far more than the board's height.
    MaxPlayerMissileSpeed = BaseSpeed * player.ShotSpeed;
    MaxPlayerMissileLifeTime = ShotLife;
    MaxLife = player.Life;
    MaxScore = player.Score;
    currentScore = 0;
    currentLife = player.Life;
    MaxVerticalMove = BasePlayerMove * player.MaxVerticalMove;
    ShotDelay = player.ShotDelay;
    RefreshLabels();
    PlaceLauncher();
    // Content can be set more than once, so the old list has to go. playerMissileData may keep an
    // earlier kind, which is harmless to play as CanPlayerShot then blocks firing.
    targetMissilesData.clear();
    for (const MissileData& m : missiles) {
        if (m.Type == MissileType::TARGET) targetMissilesData.push_back(m);
        else playerMissileData = m;
    }
    if (auto* hit = TargetHit.Get())
        if (auto* image = hit->GetGameObject().GetComponent<Engine::Image>()) hit->sizeDelta = PictureSize(image->sprite, hit->sizeDelta);
    if (auto* t = Target.Get()) t->Initialize(targetMissilesData, *this, target);
}

void TargetGame::PlaceLauncher() {
    Engine::RectTransform* launcher = Launcher.Get();
    if (launcher == nullptr) return;
    if (auto* image = launcher->GetGameObject().GetComponent<Engine::Image>())
        launcher->sizeDelta = PictureSize(image->sprite, launcher->sizeDelta);
    const Vector2 size = launcher->sizeDelta;
    // Half its height above the bottom edge makes the launcher stand on that edge; the same offset
    // from its own centre puts the spawn point at its top.
    launcher->anchoredPosition = {0, size.y / 2};
    initialYPosition = size.y / 2;
    if (auto* spawn = PlayerMissileSpawnPoint.Get()) spawn->anchoredPosition = {0, size.y / 2};
    const float board = GameImage ? GameImage->size().x : 0;
    // Keeps the whole launcher on the board: 220 wide on a board of 1440, its centre may go from
    // -610 to 610.
    posX = {size.x / 2 - board / 2, board / 2 - size.x / 2};
}

void TargetGame::RefreshLabels() {
    // The score counts down the hits still needed: after 2 of 5 it reads 3/5.
    if (auto* t = ScoreText.Get()) t->text = std::to_string(MaxScore - currentScore) + "/" + std::to_string(MaxScore);
    if (auto* t = LifeText.Get()) t->text = std::to_string(currentLife) + "/" + std::to_string(MaxLife);
}

void TargetGame::InitGameBase() {
    canShot = true;
    canAttack = false;
    if (auto* t = Target.Get()) t->CanPlay = true;
    MiniGame::InitGameBase();
}

void TargetGame::ResetGame() {
    currentScore = 0;
    currentLife = MaxLife;
    RefreshLabels();
    PlaceLauncher();
    DestroyMissiles();
    if (auto* t = Target.Get()) t->ResetTarget();
    canShot = true;
    canAttack = false;
    MiniGame::ResetGame();
}

void TargetGame::DestroyMissiles() {
    // The template is spared because later shots are cloned from it.
    for (Missile* m : GetWorld().FindObjectsOfType<Missile>())
        if (m != MissileTemplate.Get()) GetWorld().Destroy(&m->GetGameObject());
}

void TargetGame::HitEnnemy(int value) {
    if (value > 0)
        if (auto* t = Target.Get(); t && t->Animator) t->Animator->SetTrigger("Hit");
    currentScore += value;
    if (currentScore >= MaxScore) {
        currentScore = MaxScore;
        // The state is checked so that another hit after the end cannot win a second time. The
        // score is capped first, so the label never shows less than 0 to go.
        if (Playing()) WinGame();
    } else if (currentScore < 0) {
        currentScore = 0;
    }
    RefreshLabels();
}

void TargetGame::HitPlayer(int value) {
    if (value < 0)
        if (auto* a = PlayerHit.Get()) a->SetTrigger("Hit");
    // Losses come in as negative values; a positive one would give lives back, up to MaxLife.
    currentLife += value;
    if (currentLife <= 0) {
        currentLife = 0;
        if (Playing()) {
            LoseGame();
            DestroyMissiles();
        }
    } else if (currentLife > MaxLife) {
        currentLife = MaxLife;
    }
    RefreshLabels();
}

Vector2 TargetGame::BoardPoint(Vector2 screen) const { return GameImage ? GameImage->WorldToLocal(screen) : screen; }

void TargetGame::OnPointerDown(Engine::PointerEventData& e) {
    if (!Playing() || !Launcher) return;
    canAttack = true;
    // Remembers where the finger and the launcher were, so a drag moves the launcher by the
    // finger's travel instead of making it jump under the finger.
    pressAt_ = BoardPoint(e.position);
    launcherAtPress_ = Launcher->anchoredPosition;
}

void TargetGame::OnDrag(Engine::PointerEventData& e) {
    if (!canAttack || !Launcher || !Playing()) return;
    const Vector2 to = launcherAtPress_ + (BoardPoint(e.position) - pressAt_);
    // With no board image posX comes out reversed, for example 110 to -110. Taking the larger
    // value as upper bound keeps the clamp valid and pins the launcher at posX.x.
    Launcher->anchoredPosition = {std::clamp(to.x, posX.x, std::max(posX.x, posX.y)),
                                  std::clamp(to.y, initialYPosition, initialYPosition + std::max(0.0f, MaxVerticalMove))};
}

void TargetGame::OnPointerUp(Engine::PointerEventData&) {
    // Lifting the finger fires whether or not it was dragged, provided the press itself began
    // during play.
    if (CanPlayerShot && canAttack && canShot && Playing() && MissileTemplate && PlayerMissileSpawnPoint) {
        Missile& m = GetWorld().Instantiate(*MissileTemplate, MissileTemplate->GetGameObject().Parent());
        // The spawn point is a child of the launcher while the missile belongs to the board, so
        // the place is carried over as a world position, not an anchored one.
        m.RectTransform->SetPosition(PlayerMissileSpawnPoint->position());
        m.RectTransform->localRotationZ = PlayerMissileSpawnPoint->localRotationZ;
        m.GetGameObject().SetActive(true);
        m.Init(MaxPlayerMissileLifeTime, MaxPlayerMissileSpeed, playerMissileData, *this);
        canShot = false;
        startTime = static_cast<float>(Time().time);
    }
    canAttack = false;
}

void TargetGame::OnUpdate() {
    if (!canShot && static_cast<float>(Time().time) - startTime > ShotDelay) canShot = true;
}

}  // namespace Rovanter::TargetDuel
