#include "engine/app/harness.h"
#include "minigames/puzzles/drag_n_drop/drag_n_drop_game.h"

namespace Rovanter::DragNDrop {

// Carries each piece that has a zone onto it (the zone an author gave the piece, shown on the
// board), or in the free variant onto the next empty zone; decoys stay in the row.
bool Solve(Engine::Harness& h) {
    using namespace Orvik::MiniGames;
    auto* game = h.world().FindObjectOfType<DragnDropGame>();
    if (game == nullptr) return false;
    const std::vector<Engine::Ref<DragnDropPiece>> pieces = game->Pieces;
    const std::vector<Engine::Ref<DragnDropSlot>> slots = game->Slots;
    std::vector<bool> used(slots.size(), false);
    int moves = 0;
    for (const auto& piece : pieces) {
        if (!piece || !piece->GetGameObject().ActiveInHierarchy()) continue;
        const DragnDropSlot* target = nullptr;
        for (size_t i = 0; i < slots.size() && target == nullptr; ++i) {
            const DragnDropSlot* slot = slots[i].Get();
            if (slot == nullptr || used[i] || slot->HasItsPiece()) continue;
            if (!game->PiecesHaveStaticPlaces || slot->pieceId == piece->pieceId) {
                target = slot;
                used[i] = true;
            }
        }
        if (target == nullptr) continue;
        auto from = h.ScreenPoint(piece->GetGameObject());
        auto to = h.ScreenPoint(target->GetGameObject());
        if (!from || !to) return false;
        if (++moves == 2) h.Snapshot("play");
        h.Drag(*from, *to, 14);
        h.Seconds(0.35f);
    }
    return true;
}

}  // namespace Rovanter::DragNDrop
