#include <algorithm>
#include <map>

#include "engine/app/harness.h"
#include "engine/ui/selectable.h"
#include "minigames/puzzles/memory/memory_card.h"
#include "minigames/puzzles/memory/memory_game.h"

namespace Rovanter::Memory {
namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MemoryCard;
using Orvik::MiniGames::MemoryGame;
}  // namespace

// Plays as a player with a perfect memory: turns a card it has not seen, completes its set from
// the cards it remembers, and otherwise turns unknown cards until one does not match; a set it
// has seen whole is turned at once. It only looks at the table: which cards are there, and the
// picture of a card while it is face up.
bool Solve(Engine::Harness& h) {
    auto* found = h.world().FindObjectOfType<MemoryGame>();
    if (found == nullptr) return false;
    const Engine::Ref<MemoryGame> game(found);
    const int perSet = std::max(1, found->CardsPerCategory);
    const float spacing = std::clamp(found->TimeToClickOnAllCards / static_cast<float>(perSet + 2), 0.02f, 0.15f);
    const float patience = found->ResetTime + found->TimeToClickOnAllCards + 5;
    std::vector<Engine::Ref<MemoryCard>> cards;
    for (MemoryCard* card : found->Cards()) cards.emplace_back(card);
    std::map<size_t, const Engine::Sprite*> seen;

    auto onTable = [&](size_t i) { return cards[i] && !cards[i]->IsRemoved(); };
    auto turn = [&](size_t i) {
        h.Tap(cards[i]->GetGameObject());
        h.Seconds(spacing);
        if (cards[i] && cards[i]->IsFaceUp() && cards[i]->categoryimage) seen[i] = cards[i]->categoryimage->sprite.get();
        return seen.contains(i) ? seen[i] : nullptr;
    };
    auto settled = [&] {
        return h.Until(
            [&] {
                return std::none_of(cards.begin(), cards.end(), [](const auto& c) { return c && (c->IsFaceUp() || c->IsMoving()); });
            },
            patience);
    };
    auto known = [&](const Engine::Sprite* picture, size_t except) {
        std::vector<size_t> out;
        for (const auto& [i, s] : seen)
            if (s == picture && i != except && onTable(i)) out.push_back(i);
        return out;
    };
    auto unseen = [&] {
        for (size_t i = 0; i < cards.size(); ++i)
            if (onTable(i) && !seen.contains(i)) return i;
        return cards.size();
    };

    const size_t sets = cards.size() / static_cast<size_t>(perSet);
    bool marked = false;
    for (int attempts = 0; game && game->State() == GameState::PLAY && attempts < 4 * static_cast<int>(cards.size()) + 8; ++attempts) {
        // A set seen whole is turned straight away.
        std::map<const Engine::Sprite*, std::vector<size_t>> groups;
        for (const auto& [i, s] : seen)
            if (onTable(i)) groups[s].push_back(i);
        auto whole = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return static_cast<int>(g.second.size()) >= perSet; });
        if (whole != groups.end()) {
            for (int k = 0; k < perSet; ++k) turn(whole->second[static_cast<size_t>(k)]);
        } else {
            const size_t first = unseen();
            if (first == cards.size()) return false;
            const Engine::Sprite* picture = turn(first);
            if (!marked && attempts == 1) h.Snapshot("turned");
            int turned = 1;
            for (size_t j : known(picture, first))
                if (turned < perSet) turn(j), ++turned;
            while (turned < perSet) {
                const size_t next = unseen();
                if (next == cards.size()) break;
                ++turned;
                if (turn(next) != picture) break;
            }
        }
        if (!settled()) return false;
        const size_t left = static_cast<size_t>(std::count_if(cards.begin(), cards.end(), [](const auto& c) { return c && !c->IsRemoved(); }));
        if (!marked && sets > 1 && left <= cards.size() / 2) {
            marked = true;
            h.Snapshot("half");
        }
    }
    return game && game->State() == GameState::WIN;
}

}  // namespace Rovanter::Memory
