#include "engine/app/harness.h"
#include "minigames/puzzles/jigsaw_puzzle/jigsaw_puzzle_game.h"

namespace Rovanter::Jigsaw {

namespace {
// The loose piece on top of the others (drawn last), which a finger can always reach.
Orvik::MiniGames::JigsawPuzzlePiece* TopPiece(const Orvik::MiniGames::JigsawPuzzle& game) {
    const Engine::RectTransform* tray = game.piecesContainer.Get();
    if (tray == nullptr) return nullptr;
    const Engine::GameObject& o = tray->GetGameObject();
    for (int i = o.ChildCount() - 1; i >= 0; --i)
        if (o.Child(i).ActiveSelf() && !o.Child(i).IsDestroyPending())
            if (auto* piece = o.Child(i).GetComponent<Orvik::MiniGames::JigsawPuzzlePiece>()) return piece;
    return nullptr;
}
}  // namespace

// Takes the loose piece on top, looks at the part of the picture it shows and drags it onto the
// cell where that part belongs, until the tray is empty.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::JigsawPuzzle>();
    if (game == nullptr) return false;
    const Engine::Ref<Orvik::MiniGames::JigsawPuzzle> puzzle(game);
    const size_t pieces = game->pieces.size();
    const auto slots = game->Slots();
    size_t placed = 0;
    for (size_t move = 0; move < 2 * pieces + 2; ++move) {
        if (!puzzle || puzzle->State() != Orvik::MiniGames::GameState::PLAY) break;
        const Engine::Ref<Orvik::MiniGames::JigsawPuzzlePiece> piece(TopPiece(*puzzle));
        if (!piece || !piece->image || !piece->image->sprite) break;
        const std::string part = piece->image->sprite->name;
        const size_t home = static_cast<size_t>(std::stoul(part));
        if (home >= slots.size() || !slots[home]) return false;
        h.Until([&] { return !piece || !piece->IsFlyingBack(); }, 2);
        const auto from = h.ScreenPoint(piece->GetGameObject());
        const auto to = h.ScreenPoint(slots[home]->GetGameObject());
        if (!from || !to) return false;
        h.Drag(*from, *to, 10);
        h.Seconds(0.1f);
        if (++placed == pieces / 2) h.Snapshot("half");
    }
    return puzzle && puzzle->piecesInPlace == static_cast<int>(pieces);
}

}  // namespace Rovanter::Jigsaw
