/*
 * Runs the jigsaw: a deal cuts the base sprite into rows * columns sprites, scatters the loose
 * pieces and lays out one slot per cell. Ids tie it together, since a piece fits the slot with the
 * same pieceId. A drop on the right slot hides the loose piece and shows the slot's own picture
 * instead; after any other drop the piece flies back to where it was dealt. The game wins when
 * piecesInPlace reaches the number of pieces dealt.
 */
#include "minigames/puzzles/jigsaw_puzzle/jigsaw_puzzle_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::MiniGames {

void JigsawPuzzle::InitGameBase() {
    // A sprite that is already set is kept; SetContent, by contrast, reads it again from the image
    // each time.
    if (!baseSprite && baseImage) baseSprite = baseImage->sprite;
    if (rows != 0 && columns != 0) Deal();
    MiniGame::InitGameBase();
}

// A retry deals afresh, with new pieces in new random places, rather than moving the old ones
// back.
void JigsawPuzzle::ResetGame() {
    SetContent(rows, columns);
    MiniGame::ResetGame();
}

void JigsawPuzzle::SetContent(int r, int c) {
    rows = r;
    columns = c;
    baseSprite = baseImage ? baseImage->sprite : nullptr;
    if (r != 0 && c != 0) Deal();
}

// Cleans before checking, so a deal that cannot go ahead leaves an empty board and a zero count
// instead of the previous puzzle.
void JigsawPuzzle::Deal() {
    Clean();
    piecesInPlace = 0;
    if (!baseSprite || !baseSprite->texture || rows <= 0 || columns <= 0 || !puzzleGrid || !piecesContainer) return;
    // Each cell needs at least one pixel: 2 pixels over 3 columns would divide to a width of 0.
    if (baseSprite->texture->Width() < columns || baseSprite->texture->Height() < rows) return;
    Cut();
    InitPuzzle(*puzzleGrid.Get(), *piecesContainer.Get());
}

// Both lists are emptied with their objects, because Drop walks the slots and the win test counts
// the pieces.
void JigsawPuzzle::Clean() {
    for (const auto& slot : slots_)
        if (JigsawPuzzleSlot* s = slot.Get()) {
            s->GetGameObject().SetActive(false);
            GetWorld().Destroy(&s->GetGameObject());
        }
    for (const auto& piece : pieces)
        if (JigsawPuzzlePiece* p = piece.Get()) {
            p->GetGameObject().SetActive(false);
            GetWorld().Destroy(&p->GetGameObject());
        }
    slots_.clear();
    pieces.clear();
}

void JigsawPuzzle::Cut() {
    usedSprites.clear();
    sprites.clear();
    const Engine::Texture& texture = *baseSprite->texture;
    // Whole pixels only: 100 pixels over 3 columns give 33 each, and the last pixel column is left
    // out.
    const int tw = texture.Width() / columns, th = texture.Height() / rows;
    int k = 0;
    // Starts at the highest y so that ids run in reading order. For 3 by 3 on 300 by 300 pixels,
    // id 0 is cut at (0, 200) and id 8 at (200, 0).
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < columns; ++c, ++k) {
            auto piece = Engine::Sprite::Create(baseSprite->texture, {static_cast<float>(tw * c), static_cast<float>(th * r),
                                                                      static_cast<float>(tw), static_cast<float>(th)});
            piece->name = std::to_string(k);
            sprites.push_back(piece);
            usedSprites[k] = false;
        }
}

// Makes a piece and a slot in each round. Slot ids follow the grid order while piece ids are drawn
// at random without repeats, so a piece's name or creation order does not tell its cell.
void JigsawPuzzle::InitPuzzle(Engine::GridLayoutGroup& slotsParent, Engine::RectTransform& piecesParent) {
    const auto* board = slotsParent.GetComponent<Engine::RectTransform>();
    const Engine::Vector2 boardSize = board ? board->rect().size() : Engine::Vector2{300, 300};
    const Engine::Vector2 cell{boardSize.x / static_cast<float>(columns), boardSize.y / static_cast<float>(rows)};
    slotsParent.cellSize = cell;
    slotsParent.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    slotsParent.constraintCount = columns;
    const int n = rows * columns;
    JigsawPuzzlePiece* pieceModel = puzzlePieceModel.Get();
    JigsawPuzzleSlot* slotModel = puzzleSlotModel.Get();
    if (pieceModel == nullptr || slotModel == nullptr) return;
    for (int i = 0; i < n; ++i) {
        int drawn = Engine::Random::Range(0, n);
        while (usedSprites[drawn]) drawn = Engine::Random::Range(0, n);
        usedSprites[drawn] = true;
        Engine::GameObject& pieceObject = GetWorld().Instantiate(pieceModel->GetGameObject(), &piecesParent.GetGameObject());
        pieceObject.name = "Piece" + std::to_string(i);
        pieceObject.SetActive(true);
        if (auto* piece = pieceObject.GetComponent<JigsawPuzzlePiece>()) {
            piece->pieceId = drawn;
            piece->Initialize(*this, cell, sprites[static_cast<size_t>(drawn)], piecesParent);
            pieces.emplace_back(piece);
        }
        Engine::GameObject& slotObject = GetWorld().Instantiate(slotModel->GetGameObject(), &slotsParent.GetGameObject());
        slotObject.name = "Slot" + std::to_string(i);
        slotObject.SetActive(true);
        if (auto* slot = slotObject.GetComponent<JigsawPuzzleSlot>()) {
            slot->pieceId = i;
            slot->Initialize(cell, sprites[static_cast<size_t>(i)]);
            slots_.emplace_back(slot);
        }
    }
    // Places the slots now rather than at a later layout pass, so their positions are ready for
    // the first drop.
    if (auto* rect = slotsParent.GetComponent<Engine::RectTransform>()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void JigsawPuzzle::AddPieceInPlace(Engine::GameObject& piece) {
    piece.SetActive(false);
    ++piecesInPlace;
    // Compared with the pieces really dealt, not rows * columns. Each piece must be reported once,
    // which holds because it is hidden here and its slot is then marked filled.
    if (piecesInPlace == static_cast<int>(pieces.size())) SetState(GameState::WIN);
}

void JigsawPuzzlePiece::Initialize(JigsawPuzzle& game, Engine::Vector2 size, const Engine::SpritePtr& sprite, Engine::RectTransform& parent) {
    Engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) return;
    rect->sizeDelta = size;
    const Engine::Vector2 room = parent.rect().size();
    // Keeps the whole piece inside the container: with a room of 1000 and a piece of 200, x stays
    // between -400 and 400.
    const float x = Engine::Random::Range(-(room.x - size.x) / 2, (room.x - size.x) / 2);
    const float y = Engine::Random::Range(-(room.y - size.y) / 2, (room.y - size.y) / 2);
    rect->anchoredPosition = {x, y};
    // The spot to which each failed drop returns.
    initialPosition = {x, y, 0};
    if (Engine::Image* picture = image.Get()) {
        picture->sprite = sprite;
        picture->color = Engine::Color::White();
    }
    linkedGame = game;
    dragging_ = flying_ = wrong_ = false;
}

void JigsawPuzzlePiece::OnBeginDrag(Engine::PointerEventData& e) {
    JigsawPuzzle* game = linkedGame.Get();
    if (game == nullptr || game->State() != GameState::PLAY) return;
    dragging_ = true;
    // A piece caught on its way back must stop flying, or OnUpdate would pull it from the finger.
    flying_ = false;
    GetGameObject().SetAsLastSibling();  // above the other loose pieces
    if (Engine::RectTransform* rect = rectTransform.Get()) rect->localScale = {1.08f, 1.08f, 1};
    Drag(e.position);
}

void JigsawPuzzlePiece::Drag(Engine::Vector2 screen) {
    JigsawPuzzle* game = linkedGame.Get();
    if (!dragging_ || game == nullptr || game->State() != GameState::PLAY) return;
    if (Engine::RectTransform* rect = rectTransform.Get()) rect->SetPosition(screen);
}

// Ends a drag and gives at most one verdict: the first unfilled slot under the piece's centre
// decides. A drop outside the slots, or on a filled one, costs no error and simply sends the piece
// back.
void JigsawPuzzlePiece::Drop() {
    if (!dragging_) return;
    // Cleared first, so a second call for the same drag does nothing.
    dragging_ = false;
    JigsawPuzzle* game = linkedGame.Get();
    Engine::RectTransform* rect = rectTransform.Get();
    if (game == nullptr || rect == nullptr) return;
    rect->localScale = {1, 1, 1};
    if (game->State() == GameState::PLAY && pieceCollider) {
        // The piece's centre where the finger left it (its body may lag a physics step behind).
        const Engine::Vector2 centre = pieceCollider->ScreenToPhysics(rect->WorldRect().center());
        for (const auto& ref : game->Slots()) {
            JigsawPuzzleSlot* slot = ref.Get();
            if (slot == nullptr || !slot->Collider || !slot->Collider->BoundsContain(centre)) continue;
            if (slot->HasItsPiece()) continue;  // a filled cell is passed over
            if (slot->pieceId == pieceId) {
                game->AddPieceInPlace(GetGameObject());
                slot->DisplayPart();
            } else {
                game->AddError();
                wrong_ = true;
            }
            break;
        }
    }
    flying_ = true;
    flyFrom_ = rect->anchoredPosition;
    flyStart_ = Time().time;
}

// Back to where it lay, quickly, tinted red when it was dropped on a wrong cell.
void JigsawPuzzlePiece::OnUpdate() {
    if (!flying_) return;
    Engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) return;
    const float u = std::min(1.0f, static_cast<float>((Time().time - flyStart_) / kFlySeconds));
    // Fast at first, then slowing: halfway through the time the piece has covered 0.75 of the way.
    const float ease = 1 - (1 - u) * (1 - u);
    rect->anchoredPosition = Engine::Vector2::Lerp(flyFrom_, {initialPosition.x, initialPosition.y}, ease);
    // Green and blue rise from 0.55 to 1, so the red fades to white just as the piece lands; at
    // half time they are 0.775.
    if (Engine::Image* picture = image.Get()) picture->color = wrong_ ? Engine::Color{1, 0.55f + 0.45f * u, 0.55f + 0.45f * u, 1} : Engine::Color::White();
    if (u >= 1) flying_ = wrong_ = false;
}

void JigsawPuzzleSlot::Initialize(Engine::Vector2 size, const Engine::SpritePtr& sprite) {
    if (auto* rect = GetComponent<Engine::RectTransform>()) rect->sizeDelta = size;
    if (Engine::Image* part = puzzlePart.Get()) {
        if (auto* rect = part->GetComponent<Engine::RectTransform>()) rect->sizeDelta = size;
        part->sprite = sprite;
    }
    // The slot holds its picture from the start but keeps it hidden until the matching piece
    // arrives.
    HidePart();
}

// Marks the slot as filled, so that later drops pass over it, and starts the settling timed by
// shownAt_.
void JigsawPuzzleSlot::DisplayPart() {
    if (Engine::Image* part = puzzlePart.Get()) part->GetGameObject().SetActive(true);
    hasItsPiece_ = true;
    shownAt_ = Time().time;
}

void JigsawPuzzleSlot::HidePart() {
    if (Engine::Image* part = puzzlePart.Get()) part->GetGameObject().SetActive(false);
    hasItsPiece_ = false;
    // A negative time means that nothing is settling.
    shownAt_ = -1;
}

// A placed piece settles into its cell.
void JigsawPuzzleSlot::OnUpdate() {
    if (shownAt_ < 0) return;
    Engine::Image* part = puzzlePart.Get();
    auto* rect = part ? part->GetComponent<Engine::RectTransform>() : nullptr;
    const float u = std::min(1.0f, static_cast<float>((Time().time - shownAt_) / 0.2f));
    // Shrinks from 1.1 to 1 over 0.2 seconds; after 0.1 seconds the scale is 1.05.
    if (rect) rect->localScale = {1.1f - 0.1f * u, 1.1f - 0.1f * u, 1};
    if (u >= 1) shownAt_ = -1;
}

}  // namespace Orvik::MiniGames
