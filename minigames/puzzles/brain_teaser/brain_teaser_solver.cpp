#include "engine/app/harness.h"
#include "minigames/puzzles/brain_teaser/brain_teaser_game.h"

namespace Rovanter::BrainTeaser {
namespace {
using Engine::Vector2;
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MovableItem;
using Orvik::MiniGames::MovePuzzleGame;

// Carries a block by the finger from its centre by `by` (board units), a little at a time, as
// a steady hand would, and holds until the block has caught up.
void Slide(Engine::Harness& h, const Engine::RectTransform& board, Vector2 centre, Vector2 by, float cell) {
    const Vector2 from = board.LocalToWorld(centre), to = board.LocalToWorld(centre + by);
    const int steps = std::max(6, static_cast<int>(by.Length() / (cell * 0.15f)));
    h.Press(from);
    for (int i = 1; i <= steps; ++i) h.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    h.Frames(6);
    h.Release();
    h.Seconds(0.2f);
}
}  // namespace

// Reads the board from where the blocks are, plans the fewest moves out by a search over the
// block positions, plays the first move and plans again from what the board then shows, until
// a block leaves.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<MovePuzzleGame>();
    if (game == nullptr || game->Unplayable() || !game->bricksParent) return false;
    const Engine::RectTransform& board = *game->bricksParent;
    const float cell = std::min(game->cellSize.x, game->cellSize.y);
    constexpr float kHalf = MovePuzzleGame::kBoard / 2;
    for (int played = 0; played < 80; ++played) {
        if (game->State() != GameState::PLAY) return game->State() == GameState::WIN;
        const Layout layout = game->CurrentLayout();
        const Plan plan = PlanMoves(layout);
        if (!plan.found || plan.moves.empty()) return false;
        const Move& move = plan.moves.front();
        const Block& block = layout.blocks.at(static_cast<size_t>(move.block));
        const MovableItem* item = game->movableItems.at(static_cast<size_t>(move.block)).Get();
        if (item == nullptr || item->rectTransform() == nullptr) return false;
        const Vector2 centre = item->rectTransform()->anchoredPosition;
        Vector2 by;
        if (move.leaves) {
            // Out through the door: its front a little beyond the frame, into the exit zone.
            const Vector2 half{static_cast<float>(block.width) * game->cellSize.x / 2, static_cast<float>(block.height) * game->cellSize.y / 2};
            switch (layout.exit->side) {
                case Side::Right: by = {kHalf - (centre.x + half.x) + 130, 0}; break;
                case Side::Left: by = {-kHalf - (centre.x - half.x) - 130, 0}; break;
                case Side::Top: by = {0, kHalf - (centre.y + half.y) + 130}; break;
                case Side::Bottom: by = {0, -kHalf - (centre.y - half.y) - 130}; break;
            }
        } else if (block.Horizontal()) {
            by = {static_cast<float>(move.to - block.column) * game->cellSize.x, 0};
        } else {
            by = {0, -static_cast<float>(move.to - block.row) * game->cellSize.y};
        }
        if (played == 2) h.Snapshot("play");
        if (plan.moves.size() == 1 && move.leaves) h.Snapshot("before-win");
        Slide(h, board, centre, by, cell);
    }
    return game->State() == GameState::WIN;
}

}  // namespace Rovanter::BrainTeaser
