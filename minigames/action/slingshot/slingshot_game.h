// The shooting gallery: targets wander in a walled play area and bounce off its walls and off each
// other; the player pulls the sling back and lets go, and the one stone flies opposite to the
// pull (at most 45 degrees either side of straight up), knocks a hit point off the target it
// meets and comes back. Enough targets destroyed wins; the last stone spent with targets left
// loses. Movement and contacts run on the physics step.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "ui/min_max_range.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::Slingshot {

inline constexpr std::string_view kSceneType = "Slingshoot";
inline constexpr std::string_view kKindWord = "slingshootGame";
inline constexpr std::string_view kTutorialText =
    "Posez le doigt sur le lance-pierre, tirez vers l'arrière pour viser puis lâchez. "
    "Détruisez les cibles avant d'avoir épuisé vos pierres !";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-slingshot";
inline constexpr std::string_view kProjectileLayer = "Projectile";
inline constexpr std::string_view kFadeProperty = "_OperationBlend_Fade_1";

class SlingshotController;
class ShooterController;

class ProjectileController : public Engine::Cloneable<ProjectileController> {
public:
    Engine::Ref<Slingshot::SlingshotController> SlingshotController;
    Engine::Ref<Slingshot::ShooterController> ShooterController;
    float SpeedFactor = 40;
    int MaxAmmo = 5;
    int AmmoLeft = 5;
    bool IsShooting = false;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Vector2 startPosition;
    Engine::Ref<Engine::Rigidbody2D> rigidbody;
    bool hasHitTarget = false;
    Engine::Ref<Engine::Image> Image;

    void Init();
    void ResetProjectile();
    void Shoot(Engine::Vector2 direction);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Flight(Engine::Vector2 direction);
    void Rest(bool visible);
    Engine::RoutineHandle flight_;
    Engine::ListenerId contact_ = 0;
};

class ShooterController : public Engine::Cloneable<ShooterController>, public Engine::IPointerDownHandler {
public:
    Engine::Vector2 direction{0, 1};
    Engine::Ref<Slingshot::ProjectileController> ProjectileController;
    float MaxAngularSpeed = 1;  // radians per frame
    Engine::Ref<Engine::GameObject> ArrowHelper;
    Engine::SpritePtr ShooterLoadedSprite, ShooterUnloadedSprite;
    bool isReadyToShoot = true;
    Engine::Ref<Engine::Image> shooterImage;
    Engine::Vector2 leftLimitVector{-0.70710677f, 0.70710677f};
    Engine::Vector2 rightLimitVector{0.70710677f, 0.70710677f};
    // Aims only while this game is being played.
    Engine::Ref<SlingshotController> game;

    void Init();
    void OnPointerDown(Engine::PointerEventData& e) override;
    // One frame of aiming towards `wanted` (shooter minus pointer, screen axes).
    void AimTowards(Engine::Vector2 wanted);

private:
    Engine::Routine Aim(int pointerId);
    Engine::RoutineHandle aiming_;
};

class TargetController : public Engine::Cloneable<TargetController> {
public:
    Engine::Ref<Slingshot::SlingshotController> SlingshotController;
    int HP = 1;
    float SpeedFactor = 1;  // units per physics step
    float ImpactForceFactor = 1;
    Engine::Ref<Engine::Rigidbody2D> Rigidbody;
    MinMaxRange RandomAngle{-30, 30};
    Engine::Vector2 direction;
    bool isBeingHit = false;
    Engine::Ref<Engine::Animator> animator;
    bool inited = false;

    void AnimationEnded();
    void DieAnimationEnded();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    Engine::Routine WakeUp();
    void OnContact(const Engine::Collision2D& c, bool began);
    Engine::ListenerId enter_ = 0, stay_ = 0;
    int projectileLayer_ = -1;  // resolved once, when enabled
};

// The target's fade as a material value of its own, so that every target fades on its own.
class TargetShaderAnimation : public Engine::Cloneable<TargetShaderAnimation> {
public:
    float BlendFade = 1;
    std::shared_ptr<const Engine::Material> sharedMaterial;
    const Engine::Material* material() const { return material_.get(); }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    std::shared_ptr<Engine::Material> material_;
};

class SlingshotController : public Engine::Cloneable<SlingshotController, Orvik::MiniGames::MiniGame> {
public:
    Engine::Ref<Engine::RectTransform> Container;
    std::shared_ptr<const Engine::Material> MaskMaterial;
    Engine::Ref<Engine::Image> ShooterImage;
    // The material ShooterImage is drawn with: MaskMaterial when MaskProjectile, else none.
    std::shared_ptr<const Engine::Material> ShooterImageMaterial;
    Engine::Ref<Engine::Text> AmmoLeftText;
    Engine::Ref<Engine::Text> TargetsCountText;
    Engine::EventList<> Win, Loose;
    Engine::Ref<Slingshot::ShooterController> ShooterController;
    Engine::Ref<Slingshot::ProjectileController> ProjectileController;
    Engine::Ref<Engine::GameObject> TargetTemplate;
    bool TestWithoutJson = true;
    Engine::SpritePtr ShooterLoadedSprite, ShooterUnloadedSprite;
    int NumberOfTargetToDestroy = 10;
    int MaxNumberOfEnneyOnScreen = 10;
    bool LimitedSpawn = false;
    int TargetHp = 1;
    float TargetSpeed = 4;
    Engine::Vector2 TargetSize{0.12f, 0.19f};  // the scene's own; the scene record sets the authored size
    Engine::SpritePtr TargetSprite, ProjectileSprite;
    int NumberOfAmmo = 15;
    float ProjectileSpeed = 40;
    bool MaskProjectile = false;
    std::vector<Engine::Vector2> TargetRelativeStartPositions;
    Engine::Vector2 ProjectileSize{0.28125f, 0.3625f};
    Engine::Vector2 ProjectileStartPosition{0.5f, 0.5f};

    bool gameEnded = false;
    int nextTargetPositionIndex = 0;
    Engine::Vector2 spawOffsetSize;
    Engine::Vector2 targetSize;
    Engine::Ref<Engine::RectTransform> randomRectransformCheck;
    std::vector<Engine::Ref<Engine::RectTransform>> rectList;

    int TargetLeft() const { return targetLeft_; }
    void SetTargetLeft(int value);
    // Every target made so far in this play (the initial ones and the replacements).
    int TargetsCreated() const { return created_; }

    void Init();
    void ResetSlingshot();
    void CheckWin();
    void CheckLoose();
    void RemoveFromList(Engine::RectTransform& rect);
    void UpdateAmmoLeftText(int ammo);
    bool IsPlaying() const { return !gameEnded && State() == Orvik::MiniGames::GameState::PLAY; }
    void ResetGame() override;

protected:
    void OnStart() override;

private:
    void CreateInitialTargets();
    bool CreateTarget();
    std::optional<Engine::Vector2> PlaceTarget();
    Engine::Routine SpawnLater(int generation);
    void ClearTargets();
    int targetLeft_ = 0;
    int created_ = 0;
    int spawnGeneration_ = 0;  // a restart cancels the replacements still waiting
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Slingshot
