// The falling game: things drop from the top at a steady speed and the player moves a basket
// under them. Things to collect add to the score (and cost it when they fall past), things to
// avoid count an error when caught, life things take an error back. Drops come faster and fall
// quicker in steps from a table of difficulty levels. The maximum score wins at once; the time
// limit, when the scene has one, decides by the minimum score.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::Falling {

inline constexpr std::string_view kSceneType = "FallingGame";
inline constexpr std::string_view kKindWord = "fallingGame";
inline constexpr std::string_view kTutorialText =
    "Faites glisser le panier du doigt pour attraper ce qui tombe. Évitez les objets piégés : "
    "chacun compte comme une erreur, et un cœur en efface une.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-falling";
// An item is shown at its picture's pixel size, brought down to this on its longer side.
inline constexpr float kMaxItemSide = 360;

enum class ItemType : std::int32_t { COLLECTIBLE = 0, AVOID = 1, LIFE = 2 };

struct FallingItemData {
    Engine::SpritePtr Sprite;
    ItemType Type = ItemType::COLLECTIBLE;
    Engine::Vector2 FallingForce;
    int ValueToAdd = 0;
    bool IsFalling = false;
};

struct DifficultyLevel {
    int Level = 1;
    float SpawnDelayPercentageToRemove = 10;
    int SpawnToIncreaseDifficulty = 5;
    float MaxSpawnRandomDelayBase = 1.6f;
    float MinSpawnRandomDelayBase = 1.0f;
    float MinSpawnDelay = 0.45f;
    float SpeedUpPercentage = 12;
};

class FallingGame;

class FallingItem : public Engine::Cloneable<FallingItem> {
public:
    Engine::Ref<FallingGame> linkedGame;
    Engine::EventList<> onCollisionEvent;  // missed: what the item's look does
    Engine::EventList<> onCollectEvent;    // caught
    Engine::Ref<Engine::Rigidbody2D> objectRigidBody;
    Engine::Vector2 fallingForce;
    ItemType itemType = ItemType::COLLECTIBLE;
    int valueToAdd = 0;
    bool isFalling = false;
    bool isTemplate = true;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Collider2D> boxCollider;
    Engine::Ref<Engine::Image> clickImage;
    bool isCollected = false;

    void InitBase(const FallingItemData& data, const Engine::SpritePtr& clickSprite);
    void Initialize(FallingGame& game);
    void StopItem();
    void CollectItem();
    void DestroyItem();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void OnTrigger(Engine::Collider2D& other);
    Engine::ListenerId trigger_ = 0;
    bool missed_ = false;
};

class Collector : public Engine::Cloneable<Collector> {
public:
    bool canMoveVertically = false;
    bool canMoveHorizontally = true;
    Engine::Ref<FallingGame> linkedGame;

    void Initialize(FallingGame& game) { linkedGame = game; }
    void Move();

protected:
    void OnUpdate() override { Move(); }
};

class FallingGame : public Engine::Cloneable<FallingGame, Orvik::MiniGames::MiniGame> {
public:
    bool IsUniqueScene = false;
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<Engine::GameObject> parentObject;
    int spawnsBeforeLife = 7;
    Engine::Ref<FallingItem> fallingItemTemplate;
    std::vector<Engine::Ref<FallingItem>> itemsToCollect, itemsToAvoid, itemsWhichGiveLife;
    std::vector<Engine::Ref<Engine::RectTransform>> pools;
    int minScore = 0, maxScore = 100;
    std::vector<DifficultyLevel> Levels;
    Engine::Ref<Engine::Collider2D> border;
    Engine::Ref<Engine::Collider2D> collector;
    Engine::Ref<Collector> collectorMover;

    int actualScore = 0;
    float spawnDelay = 0;
    int spawns = 0;
    double startTime = -1;
    float maxSpawnRandomDelay = 0, minSpawnRandomDelay = 0;
    DifficultyLevel currentLevel;

    int difficultyLevel() const { return difficultyLevel_; }

    // Returns false when the content is refused (it then keeps what it had).
    bool SetContent(int difficulty, int minimum, int maximum, const std::vector<FallingItemData>& items,
                    const Engine::SpritePtr& rightSprite, const Engine::SpritePtr& wrongSprite);
    void ResetGame() override;
    void ModifyScore(int value);
    void CheckIfWin();
    void DetermineIfWinOrLose() { CheckIfWin(); }
    void ResetStartTime();
    void DestroyObjects();
    void SpawnNormal();
    void SpawnAvoid();
    void SpawnLife();
    Engine::RectTransform* Spawn();
    void OnTimeDone() override { CheckIfWin(); }
    // The speed factor the items fall with now.
    float SpeedFactor() const { return 1 + currentLevel.SpeedUpPercentage / 100 * static_cast<float>(difficultyLevel_); }

protected:
    void InitGameBase() override;
    void OnUpdate() override;

private:
    void Drop(const std::vector<Engine::Ref<FallingItem>>& list);
    void RefreshScore();
    void DrawDelay();
    int difficultyLevel_ = 0;
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Falling
