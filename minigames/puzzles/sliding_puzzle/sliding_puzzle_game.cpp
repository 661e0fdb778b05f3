/*
 * Deals a picture as a grid of tiles and lets the player exchange them until each is home.
 * SetContent reads the picture and calls InitPuzzle, which empties the board, then cuts the tiles,
 * works out the board size and lays the cells, each step using the results of the one before.
 * Cells stay where they are: an exchange swaps the sprites of two images, so solving means that
 * cell i shows sprites[i]. SlidingPuzzleFrame turns a drag into that exchange through BeginDrag,
 * Drag and Drop, with one floating overlay shared by all cells.
 */
#include "minigames/puzzles/sliding_puzzle/sliding_puzzle_game.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::MiniGames {
namespace {
// A deal that comes out solved is dealt again; after a few unlucky draws two tiles are exchanged.
constexpr int kRedeals = 8;
}  // namespace

void SlidingPuzzle::InitGameBase() {
    SetContent(rows, columns);
    MiniGame::InitGameBase();
}

// A reset draws a new random order; it does not bring back the order the last round began with.
void SlidingPuzzle::ResetGame() {
    SetContent(rows, columns);
    MiniGame::ResetGame();
}

// Without a picture sideSize is 0 and InitPuzzle still runs, so the old board is cleared instead
// of staying up with stale tiles. sideSize is the texture's width, whichever side preferedSideSize
// names.
void SlidingPuzzle::SetContent(int row, int column) {
    rows = row;
    columns = column;
    Engine::Image* base = BaseImage.Get();
    baseSprite = base ? base->sprite : nullptr;
    sideSize = baseSprite && baseSprite->texture ? baseSprite->texture->Width() : 0;
    InitPuzzle();
}

void SlidingPuzzle::InitPuzzle() {
    if (Engine::GridLayoutGroup* grid = puzzleGrid.Get()) {
        Engine::GameObject& board = grid->GetGameObject();
        for (int i = 0; i < board.ChildCount(); ++i) {
            // Hidden first, because a destroyed object is still drawn until the frame ends and
            // would show among the new tiles.
            board.Child(i).SetActive(false);
            GetWorld().Destroy(&board.Child(i));
        }
    }
    // The lists are emptied before the checks below, so a picture that is refused leaves an empty
    // board, which IsSolved reports as unsolved.
    frames_.clear();
    sprites.clear();
    usedSprites.clear();
    // A new deal can come in the middle of a drag; the floating copy must not outlive the tile it
    // shows.
    if (Engine::Collider2D* overlay = frameOverlayCollider.Get()) overlay->GetGameObject().SetActive(false);
    if (!baseSprite || !baseSprite->texture || rows <= 0 || columns <= 0 || !puzzleGrid || !tileTemplate) return;
    const Engine::Texture& texture = *baseSprite->texture;
    // Each tile needs at least one pixel each way: 2 pixels over 3 columns would divide to a tile
    // width of 0.
    if (texture.Width() < columns || texture.Height() < rows) {
        Engine::Log::Warning("[SlidingPuzzle] a picture of " + std::to_string(texture.Width()) + " x " + std::to_string(texture.Height()) +
                             " cannot be cut into " + std::to_string(rows) + " x " + std::to_string(columns) + " tiles");
        return;
    }
    CutSprite(texture);
    SettingFramesSize(texture);
    CreateFrames();
}

void SlidingPuzzle::CutSprite(const Engine::Texture& texture) {
    // Whole-number division drops the remainder: 1000 pixels over 3 columns gives tiles of 333,
    // and the last pixel column is not used.
    const int tw = texture.Width() / columns, th = texture.Height() / rows;
    int k = 0;
    // Numbering starts at the row with the largest y. In a 3 x 3 cut, tile 0 has r = 2, tile 3 has
    // r = 1 and tile 8 has r = 0, c = 2.
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < columns; ++c, ++k) {
            auto tile = Engine::Sprite::Create(baseSprite->texture, {static_cast<float>(tw * c), static_cast<float>(th * r),
                                                                     static_cast<float>(tw), static_cast<float>(th)});
            // The name is the tile's home cell; the solver finds its way by it, so it must stay
            // the plain index.
            tile->name = std::to_string(k);
            sprites.push_back(tile);
            usedSprites[k] = false;
        }
}

// Gives the preferred side the length sideSize, derives the other from the picture's proportions,
// then shrinks both to fit boardRoom without ever enlarging. A 2600 x 1300 picture with
// Side::WIDTH starts at 2600 x 1300; in a room of 1300 x 1300 the fit is 0.5 and the board becomes
// 1300 x 650.
void SlidingPuzzle::SettingFramesSize(const Engine::Texture& texture) {
    const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    if (preferedSideSize == Side::HEIGHT) {
        height = sideSize;
        width = static_cast<int>(w / (h / static_cast<float>(height)));
    } else {
        width = sideSize;
        height = static_cast<int>(h / (w / static_cast<float>(width)));
    }
    // A picture larger than the board's room is shown smaller, in proportion, so it stays whole on screen.
    const float fit = std::min({1.0f, boardRoom.x / static_cast<float>(std::max(1, width)), boardRoom.y / static_cast<float>(std::max(1, height))});
    width = static_cast<int>(static_cast<float>(width) * fit);
    height = static_cast<int>(static_cast<float>(height) * fit);
}

void SlidingPuzzle::CreateFrames() {
    Engine::GridLayoutGroup& grid = *puzzleGrid.Get();
    if (auto* rect = grid.GetComponent<Engine::RectTransform>()) rect->sizeDelta = {static_cast<float>(width), static_cast<float>(height)};
    if (Engine::RectTransform* frame = boardFrame.Get()) frame->sizeDelta = {static_cast<float>(width) + 36, static_cast<float>(height) + 36};
    const int cw = width / columns, ch = height / rows;
    if (Engine::Collider2D* overlay = frameOverlayCollider.Get())
        if (auto* rect = overlay->GetComponent<Engine::RectTransform>()) rect->sizeDelta = {static_cast<float>(cw), static_cast<float>(ch)};
    grid.cellSize = {static_cast<float>(cw), static_cast<float>(ch)};
    grid.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = columns;
    const int n = rows * columns;
    std::vector<int> deal(static_cast<size_t>(n));
    // Each cell draws until it meets an unused tile, so a deal is a permutation of 0 to n - 1.
    // This needs Range to leave out n, which would index past sprites. Any order will do, since
    // any two tiles may be exchanged.
    for (int attempt = 0;; ++attempt) {
        for (auto& [index, used] : usedSprites) used = false;
        for (int i = 0; i < n; ++i) {
            int drawn = Engine::Random::Range(0, n);
            while (usedSprites[drawn]) drawn = Engine::Random::Range(0, n);
            usedSprites[drawn] = true;
            deal[static_cast<size_t>(i)] = drawn;
        }
        bool solved = true;
        for (int i = 0; i < n && solved; ++i) solved = deal[static_cast<size_t>(i)] == i;
        // A puzzle that starts solved is no puzzle (a single tile always is: it is dealt as it is).
        if (!solved || n < 2) break;
        // Attempts count from 0, so the exchange comes after the ninth solved deal in a row. The
        // check above has let go of n < 2, so both entries exist.
        if (attempt == kRedeals) {
            std::swap(deal[0], deal[1]);
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        Engine::GameObject& copy = GetWorld().Instantiate(tileTemplate->GetGameObject(), &grid.GetGameObject());
        copy.name = "Tile" + std::to_string(i);
        // The template is kept inactive, so its copy has to be switched on.
        copy.SetActive(true);
        auto* frame = copy.GetComponent<SlidingPuzzleFrame>();
        if (frame == nullptr) continue;
        frame->Initialize(*this, sprites[static_cast<size_t>(deal[static_cast<size_t>(i)])], grid.GetGameObject(), cw, ch);
        // Position in frames_ is the cell number that IsSolved compares with, so the order of this
        // loop matters.
        frames_.emplace_back(frame);
    }
    RedrawLayout();
}

// Only the pictures change places; the frames and their order in frames_ stay. Passing the same
// image twice changes nothing but still checks for a win, which is how a 1 x 1 puzzle is won: its
// tile is dropped on its own cell.
void SlidingPuzzle::SwitchFrameSprite(Engine::Image& movingFrame, Engine::Image& staticFrame) {
    std::swap(movingFrame.sprite, staticFrame.sprite);
    RedrawLayout();
    CheckIfWin();
}

void SlidingPuzzle::RedrawLayout() {
    if (Engine::GridLayoutGroup* grid = puzzleGrid.Get())
        if (auto* rect = grid->GetComponent<Engine::RectTransform>()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// Replaces the source picture only. The tiles change at the next InitPuzzle, whereas SetContent
// reads BaseImage again and overwrites this choice.
void SlidingPuzzle::SetPuzzleSprite(const Engine::TexturePtr& texture) {
    if (!texture) return;
    const Engine::Vector2 pivot = baseSprite ? baseSprite->pivot : Engine::Vector2{0.5f, 0.5f};
    baseSprite = Engine::Sprite::Create(texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, pivot);
}

// Compares sprite pointers, not pixels, so two tiles that look alike are still told apart.
bool SlidingPuzzle::IsSolved() const {
    if (frames_.empty() || frames_.size() != sprites.size()) return false;
    for (size_t i = 0; i < frames_.size(); ++i) {
        const SlidingPuzzleFrame* frame = frames_[i].Get();
        if (frame == nullptr || !frame->LinkedImage || frame->LinkedImage->sprite != sprites[i]) return false;
    }
    return true;
}

void SlidingPuzzle::CheckIfWin() {
    if (IsSolved()) SetState(GameState::WIN);
}

void SlidingPuzzleFrame::Initialize(SlidingPuzzle& game, const Engine::SpritePtr& initialSprite, Engine::GameObject& parent, int cellWidth,
                                    int cellHeight) {
    if (GetGameObject().Parent() != &parent) GetGameObject().SetParent(&parent);
    if (Engine::RectTransform* rect = rectTransform.Get()) rect->sizeDelta = {static_cast<float>(cellWidth), static_cast<float>(cellHeight)};
    linkedGame = game;
    if (Engine::Image* image = LinkedImage.Get()) {
        image->sprite = initialSprite;
        image->color = Engine::Color::White();
    }
}

// Drag follows at once so that the copy appears under the finger and not where the last drag left
// it.
void SlidingPuzzleFrame::OnBeginDrag(Engine::PointerEventData& e) {
    BeginDrag();
    Drag(e.position);
}

// dragging_ is set only once every check has passed; Drag and Drop do nothing without it, so a
// drag refused here stays without effect to its end.
void SlidingPuzzleFrame::BeginDrag() {
    SlidingPuzzle* game = linkedGame.Get();
    if (game == nullptr || game->State() != GameState::PLAY) return;
    Engine::Collider2D* overlay = game->frameOverlayCollider.Get();
    if (overlay == nullptr || LinkedImage == nullptr) return;
    dragging_ = true;
    // Made transparent, not deactivated: the tile remains an active child of the grid and keeps
    // its sprite for Drop to exchange.
    LinkedImage->color = Engine::Color::Clear();
    if (auto* image = overlay->GetComponent<Engine::Image>()) image->sprite = LinkedImage->sprite;
    overlay->GetGameObject().SetActive(true);
    overlay->GetGameObject().SetAsLastSibling();
    if (auto* rect = overlay->GetComponent<Engine::RectTransform>()) rect->localScale = {dragSize, dragSize, 1};
}

void SlidingPuzzleFrame::Drag(Engine::Vector2 screen) {
    if (!dragging_) return;
    SlidingPuzzle* game = linkedGame.Get();
    Engine::Collider2D* overlay = game ? game->frameOverlayCollider.Get() : nullptr;
    if (overlay == nullptr) return;
    if (auto* rect = overlay->GetComponent<Engine::RectTransform>()) rect->SetPosition(screen);
}

void SlidingPuzzleFrame::Drop() {
    if (!dragging_) return;
    dragging_ = false;
    SlidingPuzzle* game = linkedGame.Get();
    Engine::Collider2D* overlay = game ? game->frameOverlayCollider.Get() : nullptr;
    // Comes before the exits below, so the tile is visible again even if the game or the overlay
    // has gone.
    if (LinkedImage) LinkedImage->color = Engine::Color::White();
    if (overlay == nullptr) return;
    auto* overlayRect = overlay->GetComponent<Engine::RectTransform>();
    if (overlayRect == nullptr) return;
    overlayRect->localScale = {1, 1, 1};
    // The copy's centre where the finger left it (its body may lag a physics step behind).
    const Engine::Vector2 centre = overlay->ScreenToPhysics(overlayRect->WorldRect().center());
    for (const auto& ref : game->PuzzleFrames()) {
        SlidingPuzzleFrame* target = ref.Get();
        if (target == nullptr || !target->Collider || !target->Collider->BoundsContain(centre)) continue;
        // Put away before the exchange, because that call may win the game.
        overlay->GetGameObject().SetActive(false);
        if (LinkedImage && target->LinkedImage) game->SwitchFrameSprite(*LinkedImage, *target->LinkedImage);
        return;
    }
    // Dropped outside every cell: no sprite has moved, so the tile simply shows again in its old
    // place.
    game->RedrawLayout();
    overlay->GetGameObject().SetActive(false);
}

}  // namespace Orvik::MiniGames
