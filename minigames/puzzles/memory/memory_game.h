// The memory game: a grid of face-down cards, every picture of the scene (a category) printed on
// CardsPerCategory cards. Turning over the whole set of one category in a row removes it; a card
// of another category turns the attempt back after ResetTime; an attempt not finished within
// TimeToClickOnAllCards turns back too. Removing the last set wins. Removed cards stay in the
// grid as transparent, dead cells so that the others keep their places.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class MemoryCard;

// One picture of the game; cards match when their ids are equal.
struct CardCategory {
    std::string CategoryId;
    Engine::SpritePtr CategorySprite;
};

class MemoryGame : public Engine::Cloneable<MemoryGame, MiniGame> {
public:
    std::string message;
    float ResetTime = 1.2f;
    float TimeToClickOnAllCards = 6;
    Engine::Ref<MemoryCard> cardTemplate;  // kept inactive; copied once per dealt card
    Engine::SpritePtr CardBack;
    int CardsPerCategory = 2;
    Engine::Vector2 CardSize{300, 360};
    Engine::Ref<Engine::GridLayoutGroup> Grid;
    std::vector<CardCategory> Categories;
    float displayDelay = 0;  // never set: a finished attempt turns back on the next frame
    // The scene's caption, filled from its "title" text.
    Engine::Ref<Engine::Text> title;

    // Deals a fresh, shuffled set of cards; the attempt in progress is left as it is.
    void SetContent();
    // Called by a card when it is turned face up.
    void AddFlipCard(MemoryCard& card);
    void ResetGame() override;

    int CliksOnCards() const { return cliksOnCards_; }
    void SetCliksOnCards(int value) { cliksOnCards_ = value; }
    const std::optional<std::string>& ActiveCategory() const { return activeCategory_; }
    int FlippedCards() const { return flippedCards_; }
    int FlippedCategories() const { return flippedCategories_; }
    bool IsFlipStarted() const { return isFlipStarted_; }
    bool CanBeFliped() const { return canBeFliped_; }
    // The cards dealt, in grid order (removed ones included).
    std::vector<MemoryCard*> Cards() const;
    // The cell size the last deal gave the grid: CardSize, or smaller when the cards would not
    // fit the table.
    Engine::Vector2 DealtCellSize() const { return dealtCell_; }

protected:
    void InitGameBase() override;
    void OnUpdate() override;
    // The table's size is known once the canvas is laid out, and changes with the window.
    void OnLateUpdate() override;

private:
    void ResetFlip();
    void RemoveCards();
    void EndAttempt(bool remove);
    void FitGrid();

    std::optional<std::string> activeCategory_;  // none before the first attempt, "None" after one
    int flippedCards_ = 0;
    int flippedCategories_ = 0;
    double startTime_ = 0;
    bool isFlipStarted_ = false;
    std::vector<Engine::Ref<MemoryCard>> activeCards_;
    int cliksOnCards_ = 0;
    bool canBeFliped_ = false;
    double startResetTime_ = 0;
    Engine::Vector2 dealtCell_{0, 0};
    int dealtCards_ = 0;
    Engine::Vector2 fittedArea_{0, 0};
    bool toldTooMany_ = false;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Memory {

// The scene type, and the word of the wrong-kind warning.
inline constexpr std::string_view kSceneType = "Memory";
inline constexpr std::string_view kKindWord = "MermoryController";
inline constexpr std::string_view kTutorialText =
    "Retournez les cartes une à une et trouvez celles qui portent la même image : une série complète "
    "disparaît. Videz la table pour gagner.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-memory";
// More would not be a game a player can hold in mind, and would not fit a phone.
inline constexpr int kMaxCardsPerCategory = 6;
inline constexpr int kMaxCards = 48;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Memory
