/*
 * Runs the memory table: deals shuffled cards, follows the attempt in progress and fits the grid
 * to its space. SetContent replaces the cards and then calls FitGrid, which OnLateUpdate calls
 * again when the area changes. A turned card arrives through AddFlipCard, which starts an attempt,
 * extends it, completes it or arms the wrong-card wait. OnUpdate ends attempts whose time is up;
 * completed and failed attempts both go through EndAttempt.
 */
#include "minigames/puzzles/memory/memory_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "minigames/puzzles/memory/memory_card.h"

namespace Orvik::MiniGames {

void MemoryGame::InitGameBase() { MiniGame::InitGameBase(); }

void MemoryGame::ResetGame() {
    SetContent();
    MiniGame::ResetGame();
}

// Right after a new deal the old cards are still children of the grid, so inactive children and
// those awaiting destruction are passed over. Without a grid the list is empty.
std::vector<MemoryCard*> MemoryGame::Cards() const {
    std::vector<MemoryCard*> out;
    if (Engine::GridLayoutGroup* grid = Grid.Get())
        for (const auto& child : grid->GetGameObject().Children())
            if (!child->IsDestroyPending() && child->ActiveSelf())
                if (auto* card = child->GetComponent<MemoryCard>()) out.push_back(card);
    return out;
}

void MemoryGame::SetContent() {
    activeCards_.clear();
    flippedCards_ = 0;
    flippedCategories_ = 0;
    Engine::GridLayoutGroup* grid = Grid.Get();
    if (grid == nullptr) return;
    Engine::GameObject& table = grid->GetGameObject();
    // The old deal goes at the end of the frame; hidden now, the layout and the shuffle skip it.
    const int old = table.ChildCount();
    // Destruction is deferred, so the child count and the indices hold still while this loop runs.
    for (int i = 0; i < old; ++i) {
        Engine::GameObject& card = table.Child(i);
        card.SetActive(false);
        GetWorld().Destroy(&card);
    }
    MemoryCard* model = cardTemplate.Get();
    const int perCategory = CardsPerCategory;
    dealtCards_ = 0;
    toldTooMany_ = false;
    if (model == nullptr || perCategory <= 0) {
        FitGrid();
        return;
    }
    // Multiplied as long long so that a large set size cannot overflow an int before the
    // comparison. With 10 pictures of 6 cards, 60 exceeds the limit of 48, so keep is 8.
    if (static_cast<long long>(Categories.size()) * perCategory > Rovanter::Memory::kMaxCards) {
        const size_t keep = static_cast<size_t>(Rovanter::Memory::kMaxCards / perCategory);
        Engine::Log::Warning("[MemoryGame] " + std::to_string(Categories.size()) + " pictures of " +
                             std::to_string(perCategory) + " cards are more than a table holds; the first " +
                             std::to_string(keep) + " are dealt");
        // The list itself is shortened, not just the deal, because AddFlipCard declares the win
        // when the removed sets equal Categories.size().
        Categories.resize(keep);
    }
    int dealt = 0;
    for (const CardCategory& category : Categories)
        for (int k = 0; k < perCategory; ++k) {
            // The copies follow the old cards among the table's children; the shuffle below counts
            // on this when it starts at index old.
            Engine::GameObject& copy = GetWorld().Instantiate(model->GetGameObject(), &table);
            copy.name = "Card" + std::to_string(dealt++);
            copy.SetActive(true);
            if (auto* card = copy.GetComponent<MemoryCard>()) card->Initialize(*this, category, CardBack);
        }
    // Each position in turn takes its card to a place drawn from all the places.
    for (int i = 0; i < dealt; ++i) table.Child(old + i).SetSiblingIndex(old + Engine::Random::Range(0, dealt));
    dealtCards_ = dealt;
    FitGrid();
}

// Comparing with the area last fitted means the search for columns runs once per change of size
// and not on every frame.
void MemoryGame::OnLateUpdate() {
    const Engine::GridLayoutGroup* grid = Grid.Get();
    const auto* rect = grid ? grid->GetComponent<Engine::RectTransform>() : nullptr;
    if (rect && rect->rect().size() != fittedArea_) FitGrid();
}

namespace {
constexpr float kMuchSmaller = 0.6f;
}  // namespace

// The cells keep CardSize when the cards fit the table; otherwise they shrink together, in the
// arrangement of columns that leaves them largest.
void MemoryGame::FitGrid() {
    // Needs a grid: SetContent and OnLateUpdate both make sure of one before they call.
    Engine::GridLayoutGroup& grid = *Grid.Get();
    const auto* rect = grid.GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return;
    const Engine::Vector2 area = rect->rect().size();
    // Noted before the early return, so a table without a size is tried again as soon as it gets
    // one.
    fittedArea_ = area;
    if (area.x < 1 || area.y < 1) return;  // not laid out yet
    const int cardCount = dealtCards_;
    const Engine::Vector2 gap = grid.spacing;
    int bestColumns = 1;
    float bestScale = 0;
    for (int columns = 1; columns <= std::max(1, cardCount); ++columns) {
        // Rounded up, so a last row that is only partly filled counts: 10 cards in 4 columns take
        // (10 + 3) / 4 = 3 rows.
        const int rows = (std::max(1, cardCount) + columns - 1) / columns;
        // Gaps are taken off first because they do not shrink with the cells. Take 12 cards of 300
        // x 340 with gaps of 24 on 1000 x 1400: 2 columns allow 0.63, limited by height, 4 allow
        // 0.77, limited by width, and 3 win with about 0.98.
        const float sx = (area.x - gap.x * static_cast<float>(columns - 1)) / (CardSize.x * static_cast<float>(columns));
        const float sy = (area.y - gap.y * static_cast<float>(rows - 1)) / (CardSize.y * static_cast<float>(rows));
        const float scale = std::min({1.0f, sx, sy});
        // Fewer columns are tried first and keep a tie; the small margin stops rounding noise from
        // overturning it.
        if (scale > bestScale + 1e-4f) bestScale = scale, bestColumns = columns;
    }
    // When the gaps alone use up the area no scale is positive; this floor keeps the cells from
    // having no size.
    bestScale = std::max(bestScale, 0.05f);
    if (bestScale < 1 && cardCount > 0 && !toldTooMany_) {
        toldTooMany_ = true;
        // Shrinking a little fits the phone's shape; much is the author asking for too many cards.
        Engine::Log::Write(bestScale < kMuchSmaller ? Engine::LogLevel::Warning : Engine::LogLevel::Info,"[MemoryGame] " + std::to_string(cardCount) + " cards of " + std::to_string(static_cast<int>(CardSize.x)) +
                             " x " + std::to_string(static_cast<int>(CardSize.y)) + " do not fit the table; they are shown at " +
                             std::to_string(static_cast<int>(std::lround(bestScale * 100))) + "%");
    }
    dealtCell_ = CardSize * bestScale;
    grid.cellSize = dealtCell_;
    grid.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = bestColumns;
}

void MemoryGame::AddFlipCard(MemoryCard& card) {
    ++cliksOnCards_;
    // The card joins the attempt before it is judged, so a wrong one is turned back together with
    // the others.
    activeCards_.emplace_back(card);
    const double now = Time().time;
    if (flippedCards_ == 0) {
        isFlipStarted_ = true;
        startTime_ = now;
        flippedCards_ = 1;
        activeCategory_ = card.LinkedCategory().CategoryId;
        return;
    }
    if (activeCategory_ && card.LinkedCategory().CategoryId == *activeCategory_) {
        ++flippedCards_;
        if (flippedCards_ == CardsPerCategory) {
            ++flippedCategories_;
            RemoveCards();
            if (flippedCategories_ == static_cast<int>(Categories.size())) SetState(GameState::WIN);
        }
        return;
    }
    // A wrong card ends nothing yet: OnUpdate turns the attempt back once ResetTime has passed
    // since this moment.
    canBeFliped_ = true;
    startResetTime_ = now;
    card.Shake();
}

void MemoryGame::EndAttempt(bool remove) {
    for (const auto& ref : activeCards_)
        if (MemoryCard* card = ref.Get()) card->InitializeReset(displayDelay, true, remove);
    activeCards_.clear();
    activeCategory_ = "None";
    // Zero makes the next AddFlipCard open a new attempt and set its category without comparing it
    // with the old one.
    flippedCards_ = 0;
    isFlipStarted_ = false;
}

void MemoryGame::ResetFlip() { EndAttempt(false); }
void MemoryGame::RemoveCards() { EndAttempt(true); }

void MemoryGame::OnUpdate() {
    if (!isFlipStarted_) return;
    const double now = Time().time;
    if (now > startTime_ + TimeToClickOnAllCards) {
        ResetFlip();
        // The wrong-card wait belonged to the attempt just turned back: left pending, it would
        // turn the next attempt's first card back the moment it is turned.
        canBeFliped_ = false;
    }
    if (canBeFliped_ && now > startResetTime_ + ResetTime) {
        canBeFliped_ = false;
        ResetFlip();
    }
}

}  // namespace Orvik::MiniGames
