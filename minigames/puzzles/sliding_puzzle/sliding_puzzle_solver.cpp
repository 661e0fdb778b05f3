#include "engine/app/harness.h"
#include "minigames/puzzles/sliding_puzzle/sliding_puzzle_game.h"

namespace Rovanter::Sliding {

// Puts the tiles home one cell after the other: for each cell that does not show its own part of
// the picture, drags the tile that does onto it. It reads only what each cell shows.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::SlidingPuzzle>();
    if (game == nullptr) return false;
    const Engine::Ref<Orvik::MiniGames::SlidingPuzzle> puzzle(game);
    const auto frames = game->PuzzleFrames();
    auto shows = [&](size_t cell) {
        const auto* frame = frames[cell].Get();
        return frame && frame->LinkedImage && frame->LinkedImage->sprite ? frame->LinkedImage->sprite->name : std::string();
    };
    for (size_t cell = 0; cell < frames.size() && puzzle && puzzle->State() == Orvik::MiniGames::GameState::PLAY; ++cell) {
        if (shows(cell) == std::to_string(cell)) continue;
        size_t from = cell + 1;
        while (from < frames.size() && shows(from) != std::to_string(cell)) ++from;
        if (from == frames.size() || !frames[from] || !frames[cell]) return false;
        const auto start = h.ScreenPoint(frames[from]->GetGameObject());
        const auto end = h.ScreenPoint(frames[cell]->GetGameObject());
        if (!start || !end) return false;
        h.Drag(*start, *end, 10);
        h.Seconds(0.15f);
        if (cell == frames.size() / 2) h.Snapshot("half");
    }
    return puzzle && puzzle->IsSolved();
}

}  // namespace Rovanter::Sliding
