/*
 * Runs a round of catching moving items: the game's update waits out a random delay, clones a
 * template at a random drop point and links the clone to itself. While in play, a clone sets its
 * own velocity every frame and turns trigger contacts into score, errors or a miss, and the
 * collector follows the finger. The template lists must be filled first, by SetContent or by the
 * scene; InitGameBase then resets the round and ResetStartTime starts the delay clock. The current
 * difficulty step shortens the delays and, through SpeedFactor, also speeds up items already on
 * screen.
 */
#include "minigames/action/falling/falling_game.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace Rovanter::Falling {
namespace {
using Engine::Vector2;
using Orvik::MiniGames::GameState;
constexpr Vector2 kParked{-10000, -10000};
}  // namespace

// ---------------------------------------------------------------- items

void FallingItem::OnEnable() {
    if (auto* c = boxCollider.Get())
        trigger_ = c->triggerEnter.AddListener([this](Engine::Collider2D& other) { OnTrigger(other); });
}

void FallingItem::OnDisable() {
    if (auto* c = boxCollider.Get()) c->triggerEnter.RemoveListener(trigger_);
}

void FallingItem::InitBase(const FallingItemData& data, const Engine::SpritePtr& clickSprite) {
    if (auto* i = image.Get()) i->sprite = data.Sprite;
    itemType = data.Type;
    fallingForce = data.FallingForce;
    valueToAdd = data.ValueToAdd;
    isFalling = data.IsFalling;
    if (auto* rect = rectTransform.Get()) {
        Vector2 size = data.Sprite ? data.Sprite->rect.size() : Vector2{160, 160};
        // A picture larger than the play area could ever catch is shown smaller, same shape.
        const float side = std::max(size.x, size.y);
        // A 720 by 480 picture is scaled by 360/720 = 0.5 to 360 by 240; one of 300 by 200 keeps
        // its size.
        if (side > kMaxItemSide) size = size * (kMaxItemSide / side);
        rect->sizeDelta = size;
        rect->anchoredPosition = kParked;
    }
    // Until Initialize clears this, contacts are ignored and DestroyObjects spares the item.
    isTemplate = true;
    if (auto* body = objectRigidBody.Get()) body->SetType(Engine::BodyType::Kinematic);
    if (auto* click = clickImage.Get()) click->sprite = clickSprite;
}

void FallingItem::Initialize(FallingGame& game) {
    linkedGame = game;
    isTemplate = false;
    if (auto* body = objectRigidBody.Get()) body->SetType(Engine::BodyType::Dynamic);
    if (isFalling)
        if (auto* rect = rectTransform.Get()) rect->localRotationZ = static_cast<float>(Engine::Random::Range(-90, 91));
}

void FallingItem::StopItem() {
    if (auto* body = objectRigidBody.Get()) {
        body->SetType(Engine::BodyType::Kinematic);
        body->SetVelocity({});
        body->SetAngularVelocity(0);
    }
}

void FallingItem::OnUpdate() {
    FallingGame* game = linkedGame.Get();
    if (game == nullptr) return;
    if (game->State() != GameState::PLAY || isCollected || isTemplate || missed_) {
        StopItem();
        return;
    }
    if (auto* body = objectRigidBody.Get()) {
        // StopItem leaves the body kinematic when play halts, so a return to PLAY has to make it
        // dynamic again.
        if (body->Type() != Engine::BodyType::Dynamic) body->SetType(Engine::BodyType::Dynamic);
        // fallingForce is used as a velocity, so the item does not accelerate within a difficulty
        // step: {0, -380} with 12 percent per step gives 1.24 times that at step 2, or -471.2.
        body->SetVelocity(fallingForce * game->SpeedFactor());
    }
}

void FallingItem::OnTrigger(Engine::Collider2D& other) {
    FallingGame* game = linkedGame.Get();
    if (game == nullptr || isTemplate) return;
    // The border and the collector are recognised by identity, so contacts with other colliders,
    // other items included, do nothing.
    if (&other == game->border.Get()) {
        if (isCollected || missed_) return;
        // Set before the event, so a second border contact cannot charge the score again and a
        // late collector contact no longer counts as a catch.
        missed_ = true;
        if (itemType == ItemType::COLLECTIBLE) game->ModifyScore(-valueToAdd);
        onCollisionEvent.Invoke();
    } else if (&other == game->collector.Get()) {
        if (game->State() == GameState::PLAY && !missed_) CollectItem();
    }
}

void FallingItem::CollectItem() {
    FallingGame* game = linkedGame.Get();
    if (isCollected || game == nullptr) return;
    switch (itemType) {
        case ItemType::AVOID: game->AddError(); break;
        case ItemType::LIFE: game->SetErrors(game->Errors() - 1); break;
        case ItemType::COLLECTIBLE: game->ModifyScore(valueToAdd); break;
    }
    isCollected = true;
    onCollectEvent.Invoke();
}

void FallingItem::DestroyItem() { GetWorld().Destroy(&GetGameObject()); }

// ---------------------------------------------------------------- collector

void Collector::Move() {
    FallingGame* game = linkedGame.Get();
    if (game == nullptr || game->State() != GameState::PLAY) return;
    const Engine::Input& input = GetWorld().input;
    const Engine::Touch* touch = input.FindTouch(0);
    if (touch == nullptr && input.TouchCount() > 0) touch = &input.GetTouch(0);
    if (touch == nullptr || touch->emulated) return;
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr || (!canMoveHorizontally && !canMoveVertically)) return;
    const Vector2 now = rect->position();
    const Engine::Screen& s = GetWorld().screen;
    // A locked axis keeps its present coordinate; a free one is held within the screen, so on a
    // 1080 wide screen a touch at x = 1100 gives 1080.
    const Vector2 to{canMoveHorizontally ? std::clamp(touch->position.x, 0.0f, static_cast<float>(s.width)) : now.x,
                     canMoveVertically ? std::clamp(touch->position.y, 0.0f, static_cast<float>(s.height)) : now.y};
    rect->SetPosition(to);
}

// ---------------------------------------------------------------- game

bool FallingGame::SetContent(int difficulty, int minimum, int maximum, const std::vector<FallingItemData>& items,
                             const Engine::SpritePtr& rightSprite, const Engine::SpritePtr& wrongSprite) {
    if (IsUniqueScene) return false;
    if (Levels.empty()) {
        Engine::Log::Warning("[FallingGame] the difficulty table is empty; a steady pace is used");
        Levels.push_back(DifficultyLevel{});
    }
    // Difficulty counts from 1 and rows from 0: 3 gives row 2, 0 or less gives row 0, and 5 with
    // three levels is cut to row 2.
    int row = difficulty <= 1 ? 0 : difficulty - 1;
    if (row >= static_cast<int>(Levels.size())) {
        Engine::Log::Warning("[FallingGame] difficulty " + std::to_string(difficulty) + " is beyond the " +
                             std::to_string(Levels.size()) + " levels; the last one is used");
        row = static_cast<int>(Levels.size()) - 1;
    }
    currentLevel = Levels[static_cast<size_t>(row)];
    minScore = minimum;
    maxScore = maximum;
    RefreshScore();
    for (auto* list : {&itemsToCollect, &itemsToAvoid, &itemsWhichGiveLife}) {
        // The shared template may itself stand in a list; it is spared because the copies below
        // are cloned from it.
        for (auto& t : *list)
            if (t && t.Get() != fallingItemTemplate.Get()) GetWorld().Destroy(&t->GetGameObject());
        list->clear();
    }
    FallingItem* source = fallingItemTemplate.Get();
    if (source == nullptr) return false;
    for (const FallingItemData& data : items) {
        FallingItem& copy = GetWorld().Instantiate(*source, source->GetGameObject().Parent());
        copy.GetGameObject().name = "ItemTemplate" + std::to_string(&data - items.data());
        copy.InitBase(data, data.Type == ItemType::AVOID ? wrongSprite : rightSprite);
        auto& list = data.Type == ItemType::COLLECTIBLE ? itemsToCollect : data.Type == ItemType::AVOID ? itemsToAvoid : itemsWhichGiveLife;
        list.emplace_back(&copy);
    }
    return true;
}

void FallingGame::RefreshScore() {
    if (auto* t = scoreText.Get()) t->text = std::to_string(actualScore) + "/" + std::to_string(minScore);
}

void FallingGame::DrawDelay() {
    // The level's floor wins over a short draw: 0.3 with a MinSpawnDelay of 0.35 gives 0.35, so
    // the shrinking range cannot push drops closer together than that.
    spawnDelay = std::max(Engine::Random::Range(minSpawnRandomDelay, maxSpawnRandomDelay), currentLevel.MinSpawnDelay);
}

void FallingGame::InitGameBase() {
    if (IsUniqueScene && !Levels.empty()) currentLevel = Levels[0];
    actualScore = 0;
    difficultyLevel_ = 0;
    spawns = 0;
    RefreshScore();
    DestroyObjects();
    if (auto* c = collectorMover.Get()) c->Initialize(*this);
    MiniGame::InitGameBase();
    // The range shrinks during a round, so it is taken afresh from the level here;
    // difficultyLevel_ at 0 likewise returns SpeedFactor to 1.
    maxSpawnRandomDelay = currentLevel.MaxSpawnRandomDelayBase;
    minSpawnRandomDelay = currentLevel.MinSpawnRandomDelayBase;
    spawnDelay = Engine::Random::Range(minSpawnRandomDelay, maxSpawnRandomDelay);
    startTime = -1;
}

void FallingGame::ResetGame() {
    MiniGame::ResetGame();
    Initialize();
}

void FallingGame::DestroyObjects() {
    for (FallingItem* item : GetWorld().FindObjectsOfType<FallingItem>(true))
        if (!item->isTemplate) GetWorld().Destroy(&item->GetGameObject());
}

void FallingGame::ResetStartTime() {
    // -1 marks a clock not yet started, so a repeated start event leaves a running delay alone.
    if (startTime == -1) startTime = Time().time;
}

Engine::RectTransform* FallingGame::Spawn() {
    std::vector<Engine::RectTransform*> live;
    for (auto& p : pools)
        if (p) live.push_back(p.Get());
    if (live.empty()) return nullptr;
    return live[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(live.size())))];
}

void FallingGame::Drop(const std::vector<Engine::Ref<FallingItem>>& list) {
    std::vector<FallingItem*> live;
    for (auto& t : list)
        if (t) live.push_back(t.Get());
    Engine::RectTransform* at = Spawn();
    if (live.empty() || at == nullptr) return;
    FallingItem& source = *live[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(live.size())))];
    Engine::GameObject* parent = parentObject.Get();
    FallingItem& copy = GetWorld().Instantiate(source, parent);
    copy.GetGameObject().name = "Falling" + std::to_string(spawns);
    if (auto* rect = copy.rectTransform.Get()) rect->SetPosition(at->position());
    // Must come before SetActive: the item's look checks isTemplate when enabled and would skip
    // its listeners, leaving a caught item in place.
    copy.Initialize(*this);
    copy.GetGameObject().SetActive(true);
}

void FallingGame::SpawnNormal() { Drop(itemsToCollect); }
void FallingGame::SpawnAvoid() { Drop(itemsToAvoid); }
void FallingGame::SpawnLife() { Drop(itemsWhichGiveLife); }

void FallingGame::OnUpdate() {
    if (State() != GameState::PLAY || itemsToCollect.empty()) return;
    const double now = Time().time;
    if (!(now > startTime + spawnDelay)) return;
    // With spawnsBeforeLife at 7 and all lists filled, turns 0, 1, 3 and 5 give a collectible, 2,
    // 4 and 6 an item to avoid, and 7 a life. Turn 14 is a life turn too, since this test comes
    // before the even one.
    if (spawns >= 1 && spawnsBeforeLife > 0 && spawns % spawnsBeforeLife == 0 && !itemsWhichGiveLife.empty()) {
        // Without an error to take back the turn drops nothing, yet it still counts and a new
        // delay is drawn.
        if (Errors() >= 1) SpawnLife();
    } else if (spawns >= 2 && spawns % 2 == 0 && !itemsToAvoid.empty()) {
        SpawnAvoid();
    } else {
        SpawnNormal();
    }
    ++spawns;
    if (currentLevel.SpawnToIncreaseDifficulty > 0 && spawns % currentLevel.SpawnToIncreaseDifficulty == 0) {
        // The cuts compound: 1.6 less 10 percent is 1.44, and the next step gives 1.296.
        maxSpawnRandomDelay -= maxSpawnRandomDelay * currentLevel.SpawnDelayPercentageToRemove / 100;
        minSpawnRandomDelay -= minSpawnRandomDelay * currentLevel.SpawnDelayPercentageToRemove / 100;
        ++difficultyLevel_;
    }
    DrawDelay();
    startTime = now;
}

void FallingGame::ModifyScore(int value) {
    actualScore += value;
    if (actualScore >= maxScore) {
        if (State() == GameState::PLAY) WinGame();
    } else if (actualScore < 0) {
        actualScore = 0;
    }
    RefreshScore();
}

void FallingGame::CheckIfWin() {
    if (State() == GameState::WIN || State() == GameState::LOSE) return;
    // Reaching the minimum exactly is a win: with a minimum of 50, a score of 50 passes and 49
    // loses.
    if (actualScore < minScore) LoseGame();
    else WinGame();
}

}  // namespace Rovanter::Falling
