// The target game: a duel with a target at the top of the board that wanders in steps and fires
// missiles down. The player drags a launcher along the bottom and fires up by lifting the
// finger; some of the target's missiles can be blocked with the launcher and fly back up. Hits
// on the target count towards the score; missiles reaching the player cost lives.
#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::TargetDuel {

inline constexpr std::string_view kSceneType = "TargetGame";
// Configure uses this word to find the game in the scene; the scene type above is what the
// descriptor lists.
inline constexpr std::string_view kKindWord = "targetGame";
inline constexpr std::string_view kTutorialText =
    "Glissez le doigt pour déplacer votre lanceur et levez-le pour tirer. Évitez les tirs ennemis, "
    "renvoyez ceux qui brillent avec le lanceur et touchez la cible !";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-target";

// The side a missile counts for at the moment, not who fired it: blocking turns TARGET into
// PLAYER.
enum class MissileType : std::int32_t { PLAYER = 0, TARGET = 1 };
// Says which axes get a drawn offset for the next goal. The other axis goes back to its start
// value, and DIAGONAL draws both.
enum class MoveDirection : std::int32_t { HORIZONTAL = 0, VERTICAL = 1, DIAGONAL = 2 };

// One kind of missile, from which Missile::Init fills each shot. CanBeBlocked has an effect on
// TARGET missiles only.
struct MissileData {
    Engine::SpritePtr MissileSprite;
    MissileType Type = MissileType::TARGET;
    bool CanBeBlocked = false;
};

// What a scene record sets for the player. ShotDelay is in seconds, while ShotSpeed and
// MaxVerticalMove are factors that SetContent multiplies by the game's BaseSpeed and
// BasePlayerMove.
struct PlayerData {
    float ShotDelay = 0;
    float ShotSpeed = 0;
    float MaxVerticalMove = 0;
    int Life = 0;
    int Score = 0;
};

// What a scene record sets for the target. MissileSpeed and MaxDistanceToMove are factors on
// BaseSpeed and TargetMaxMove.
struct TargetData {
    float MissileSpeed = 0;
    float MaxDistanceToMove = 1;
    // MoveX and MoveY are ranges, lower bound in x and upper bound in y, of offsets from
    // StartPosition, which itself counts from the board's centre.
    Engine::Vector2 MoveX, MoveY, StartPosition;
};

class TargetGame;

// The object that stands for the player when the launcher does not.
class TargetPlayer : public Engine::Cloneable<TargetPlayer> {};

// A shot in flight, and also the inactive template that shots are cloned from. Its references are
// wired once on the template by BuildScene.
class Missile : public Engine::Cloneable<Missile> {
public:
    Engine::Ref<Engine::RectTransform> RectTransform;
    Engine::Ref<Engine::Collider2D> Collider;
    Engine::Ref<Engine::Image> MissileSprite;
    bool CanBeBlock = false;
    Engine::Ref<TargetGame> Game;
    MissileType Type = MissileType::TARGET;
    Engine::Ref<Engine::Rigidbody2D> Rigidbody;
    Engine::Vector2 speedVector;

    // Call it after the clone has been placed, turned and activated. The lifetime is in seconds
    // and the speed in units per second, negative for downwards.
    void Init(float lifetime, float speed, const MissileData& data, TargetGame& game);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    Engine::Routine Expire(float lifetime);
    void OnTrigger(Engine::Collider2D& other);
    void Gone();
    Engine::ListenerId trigger_ = 0;
    Engine::Vector2 flight_;  // units per second, in the board's axes
    // Set once the missile is given up; from then on it ignores movement and triggers.
    bool gone_ = false;
};

// The opponent. It wanders in the physics step and fires in the frame update, both only while
// Playing holds. Initialize must come first, as it supplies the game and the scaled values.
class Target : public Engine::Cloneable<Target> {
public:
    std::vector<MissileData> Missiles;
    float MissileSpeed = 0;
    // The three times are ranges in seconds, x the shortest and y the longest. MaxDistanceToMove
    // is different: it holds the step length along x and along y.
    Engine::Vector2 TimeBetweenShots, TimeBetweenMovement, StayTime, MaxDistanceToMove;
    Engine::Vector2 MoveX, MoveY;
    Engine::Ref<Engine::RectTransform> RectTransform;
    Engine::Ref<TargetGame> Game;
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<Engine::Rigidbody2D> Rigidbody;
    float Speed = 1;
    // A goal draws its direction from this list, so repeated entries are likelier, and with an
    // empty list the target picks no new goal.
    std::vector<MoveDirection> Directions{MoveDirection::HORIZONTAL, MoveDirection::DIAGONAL};
    // Holds the current goal as a position. It must share the target's parent and anchor, since
    // Move compares the two anchored positions directly.
    Engine::Ref<Engine::RectTransform> Destination;
    Engine::Vector3 startPosition{-9999, -9999, 0};
    Engine::Vector3 moveVector;
    // The -99 is the same not-yet value that ResetTarget writes back.
    float timeBetweenMovement = 0, stayTime = 0, startMoveTime = -99, startStayTime = -99;
    bool canShot = false;
    float startShotTime = -99, timeBetweenShots = 0;
    bool canMove = false;
    // Off until InitGameBase turns it on, so the target does nothing before the game has been set
    // up.
    bool CanPlay = false;

    void Initialize(const std::vector<MissileData>& missiles, TargetGame& game, const TargetData& data);
    void ResetTarget();
    void Shoot();
    void Move();

protected:
    void OnFixedUpdate() override;
    void OnUpdate() override;

private:
    bool Playing() const;
};

// Sits on the board, so presses on it reach the handlers. It owns the counts and the launcher's
// movement, and it is what missiles and target ask whether play is on.
class TargetGame : public Engine::Cloneable<TargetGame, Orvik::MiniGames::MiniGame>,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IInitializePotentialDragHandler,
                   public Engine::IDragHandler {
public:
    // Step lengths for a factor of 1: at most 9 units sideways and 6 up or down per step, with one
    // wait from TimeBetweenMovement between steps.
    Engine::Vector2 TargetMaxMove{9, 6};
    Engine::Vector2 StayTime{0.5f, 1.4f};
    Engine::Vector2 TimeBetweenShots{1.1f, 2.2f};
    Engine::Vector2 TimeBetweenMovement{0.03f, 0.05f};
    // The launcher's vertical reach in units for a factor of 1; a factor of 0 keeps it on the
    // bottom edge.
    float BasePlayerMove = 220;
    float ShotLife = 3;
    float BaseSpeed = 900;  // units per second
    float MaxVerticalMove = 0;
    // Decides what costs a life: a missile touching the launcher, or one touching the object that
    // carries TargetPlayer.
    bool IsLauncherThePlayer = true;
    // The member has the same name as its type, so the type needs the TargetDuel prefix within
    // this class.
    TargetDuel::PlayerData PlayerData;
    TargetDuel::TargetData TargetData;
    std::vector<MissileData> AllMissiles;
    MissileData playerMissileData;
    std::vector<MissileData> targetMissilesData;
    float ShotDelay = 0;
    Engine::Ref<Engine::Animator> PlayerHit;
    Engine::Ref<TargetDuel::Target> Target;
    float MaxPlayerMissileSpeed = 0, MaxPlayerMissileLifeTime = 0;
    Engine::Ref<Engine::RectTransform> GameImage;
    // Has to stay inactive and alive: it is the source of each shot on both sides.
    Engine::Ref<Missile> MissileTemplate;
    Engine::Ref<Engine::RectTransform> Launcher;
    Engine::Ref<Engine::Collider2D> LauncherCollider;
    Engine::Ref<Engine::RectTransform> PlayerMissileSpawnPoint;
    Engine::Ref<TargetPlayer> Player;
    Engine::Ref<Engine::Text> ScoreText, LifeText;
    int MaxLife = 0, MaxScore = 0;
    Engine::Ref<Engine::RectTransform> TargetHit;
    int currentScore = 0, currentLife = 0;
    // True from a press during play until the finger lifts; dragging and firing both need it.
    bool canAttack = false;
    float startTime = -99;
    // False while the launcher reloads: firing clears it, and OnUpdate sets it again once more
    // than ShotDelay seconds have passed since startTime.
    bool canShot = true;
    float initialYPosition = 0;
    bool CanPlayerShot = false;
    // The leftmost and rightmost place of the launcher's centre, in x and y.
    Engine::Vector2 posX;

    // Replaces the whole content and may be called again. The launcher's and the target's pictures
    // must already be set, because the sizes are taken from them.
    void SetContent(const TargetDuel::PlayerData& player, const TargetDuel::TargetData& target, const std::vector<MissileData>& missiles,
                    bool shot);
    void ResetGame() override;
    void HitEnnemy(int value);
    void HitPlayer(int value);
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    bool Playing() const { return State() == Orvik::MiniGames::GameState::PLAY; }
    // A board offset (from its centre) of a screen point.
    Engine::Vector2 BoardPoint(Engine::Vector2 screen) const;

protected:
    void InitGameBase() override;
    void OnUpdate() override;

private:
    void RefreshLabels();
    void PlaceLauncher();
    void DestroyMissiles();
    // Meaningful only between a press and its release.
    Engine::Vector2 pressAt_, launcherAtPress_;
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::TargetDuel
