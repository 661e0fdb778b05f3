/*
 * Runs the drag-and-drop puzzle from building its pieces and slots to the win. The game fills both
 * containers and keeps the lists; a piece follows the finger and, when dropped, searches the
 * game's slots for one that takes it. A slot that accepts shows the picture itself while the piece
 * is hidden and counted, and the game is won when the count reaches the number of slots. Pieces
 * and slots are hidden and shown again rather than remade when the game restarts, so each piece
 * remembers its home.
 */
#include "minigames/puzzles/drag_n_drop/drag_n_drop_game.h"

#include <algorithm>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/carried_piece.h"

namespace Orvik::MiniGames {
namespace {
using Engine::Vector2;
constexpr float kGlideSeconds = 0.22f;
constexpr Engine::Color kZone = Engine::Color::Rgba8(30, 18, 12, 110);
constexpr Engine::Color kZoneFilled = Engine::Color::Rgba8(255, 250, 235, 0);
constexpr Engine::Color kZoneEdge = Engine::Color::Rgba8(255, 236, 190, 150);

// Turns a fraction of the board into an offset from its centre: 0.25 of a width of 800 gives 200 -
// 400 = -200, and 0.5 gives 0.
Vector2 AnchorPosition(Vector2 fraction, Vector2 size) { return {fraction.x * size.x - size.x / 2, fraction.y * size.y - size.y / 2}; }
Vector2 AnchorSize(Vector2 fraction, Vector2 size) { return {fraction.x * size.x, fraction.y * size.y}; }

// A short swell of the picture that has just found its place.
Engine::Routine Pop(Engine::Ref<Engine::RectTransform> rect) {
    for (float t = 0; t < 0.25f;) {
        co_await Engine::NextFrame{};
        // Tested after each wait, because Clear may have destroyed the picture in the meantime.
        if (!rect) co_return;
        t += rect->Time().deltaTime;
        const float k = std::min(t / 0.25f, 1.0f);
        // The product is 0 at both ends and 1 halfway, so the scale rises from 1 to 1.18 at k =
        // 0.5 and comes back to 1.
        const float s = 1 + 0.18f * (1 - k) * k * 4;
        rect->localScale = {s, s, 1};
    }
    if (rect) rect->localScale = {1, 1, 1};
}
}  // namespace

// Call it once the rectangle is placed and the image and collider are attached: it fills the
// image, looks up the collider and records the present position as home.
void DragnDropPiece::Initialize(DragnDropGame& game, Engine::SpritePtr sprite, int id) {
    GetGameObject().SetActive(true);
    if (auto* i = image.Get()) {
        i->sprite = std::move(sprite);
        i->preserveAspect = true;
    }
    linkedGame = game;
    pieceId = id;
    pieceCollider = GetComponent<Engine::Collider2D>();
    InitDefaultValues();
}

// Whatever position and scale the piece has now become its home, so this must not be called while
// it is carried or gliding.
void DragnDropPiece::InitDefaultValues() {
    Engine::RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    initialPosition = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    originalScale = rt->localScale;
    // The collider follows the rectangle's size by itself.
}

// Outside play the piece is neither enlarged nor raised, and Drag does not move it either.
void DragnDropPiece::BeginDrag() {
    DragnDropGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (game == nullptr || rt == nullptr || game->State() != GameState::PLAY) return;
    rt->localScale = {dragSize, dragSize, dragSize};
    GetGameObject().SetAsLastSibling();  // carried above its neighbours
}

void DragnDropPiece::Drag(Vector2 screen) {
    DragnDropGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (game == nullptr || rt == nullptr || game->State() != GameState::PLAY) return;
    rt->anchoredPosition = Rovanter::ScreenToParentLocal(*rt, screen);
}

// Looks through the slots in order for the first free zone that holds the piece's centre and
// accepts it. In the free variant any such zone will do; with fixed places the ids must match, and
// a zone of another piece is passed over, so overlapping zones do not hide the right one.
void DragnDropPiece::Drop() {
    DragnDropGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (game == nullptr || rt == nullptr) return;
    // Done before any early return on the game's state, so a piece never stays enlarged after the
    // drop.
    rt->localScale = originalScale;
    const Vector2 home{initialPosition.x, initialPosition.y};
    // Outside play (a tutorial reopened, the game over) a drop only brings the piece home: an
    // error counted there would be one the player could not avoid.
    if (game->State() != GameState::PLAY) {
        rt->anchoredPosition = home;
        return;
    }
    bool success = false, placed = false;
    for (auto& ref : game->Slots) {
        DragnDropSlot* slot = ref.Get();
        Engine::Collider2D* zone = slot ? slot->Collider() : nullptr;
        if (zone == nullptr || slot->HasItsPiece() || !Rovanter::ZoneHoldsCentre(*zone, *rt)) continue;
        if (!game->PiecesHaveStaticPlaces || slot->pieceId == pieceId) {
            // The slot is filled before the piece is counted, because counting the last piece wins
            // the game at once.
            slot->DisplayPart(image ? image->sprite : nullptr);
            placed = success = true;
            rt->anchoredPosition = home;
            game->AddPieceInPlace(*this);
            break;  // a placed piece is hidden: no later zone could count it
        }
        success = false;
    }
    if (placed) return;
    // With fixed places a drop that finds no home costs exactly one error, however many wrong
    // zones it touched, and also when it touched none. In the free variant it costs nothing.
    if (game->PiecesHaveStaticPlaces && !success) game->AddError();
    StartRoutine(Rovanter::GlideTo(Engine::Ref<Engine::RectTransform>(*rt), home, kGlideSeconds));
}

// The image is the picture the slot reveals later. It stays hidden until DisplayPart, and this
// must run before the slot can show anything.
void DragnDropSlot::Initialize(int id, Engine::Image& image) {
    puzzlePart = image;
    image.GetGameObject().SetActive(false);
    pieceId = id;
    hasItsPiece_ = false;
    if (auto* z = zone.Get()) z->color = kZone;
}

// Empties the slot for a new attempt but keeps its image and piece id, which Initialize set.
void DragnDropSlot::InitializeBase() {
    if (auto* p = puzzlePart.Get()) p->GetGameObject().SetActive(false);
    hasItsPiece_ = false;
    if (auto* z = zone.Get()) z->color = kZone;
}

// Shows the sprite of the dropped piece, which in the free variant is not known before the drop.
// The zone's colour becomes fully transparent so that only the picture is left, and the slot takes
// no further piece.
void DragnDropSlot::DisplayPart(const Engine::SpritePtr& sprite) {
    if (auto* p = puzzlePart.Get()) {
        p->sprite = sprite;
        p->GetGameObject().SetActive(true);
        if (auto* rt = p->GetComponent<Engine::RectTransform>()) StartRoutine(Pop(Engine::Ref<Engine::RectTransform>(*rt)));
    }
    if (auto* z = zone.Get()) z->color = kZoneFilled;
    hasItsPiece_ = true;
}

void DragnDropGame::Clear() {
    // Hidden at once: destroyed objects are drawn until the frame ends.
    auto drop = [this](Engine::GameObject& o) {
        o.SetActive(false);
        GetWorld().Destroy(&o);
    };
    for (auto& p : Pieces)
        if (p) drop(p->GetGameObject());
    for (auto& s : Slots)
        if (s) {
            // With fixed places the revealed picture is a sibling of its slot and would outlive
            // it, so it is dropped on its own, and first, while the slot can still be asked for
            // it.
            if (s->puzzlePart) drop(s->puzzlePart->GetGameObject());
            drop(s->GetGameObject());
        }
    Pieces.clear();
    Slots.clear();
    // The count starts over with the emptied lists; totalPieces is set by the caller that fills
    // them again.
    piecesInPlace = 0;
}

// Needs PiecesContainer, which both callers check before they come here.
DragnDropPiece& DragnDropGame::MakePiece(const DragnDropPieceInfos& info, Vector2 position, Vector2 size) {
    using namespace Engine;
    RectTransform& rt = UI::CreateRect(PiecesContainer->GetGameObject(), "Piece" + std::to_string(info.Id), {0.5f, 0.5f},
                                       position, size);
    // A soft card behind the picture reads as something to pick up.
    Image& card = UI::Rounded(UI::AddImage(rt, Color::Rgba8(255, 255, 255, 40)), 28);
    // The card takes the touch for the whole piece, margin included. The picture above it is set
    // not to, so that touches land on the object that carries DragnDropPiece.
    card.raycastTarget = true;
    RectTransform& pictureRect = UI::CreateFill(rt.GetGameObject(), "Picture", 12);
    Image& picture = UI::AddImage(pictureRect);
    picture.raycastTarget = false;
    rt.GetGameObject().AddComponent<Collider2D>().isTrigger = true;
    auto& piece = rt.GetGameObject().AddComponent<DragnDropPiece>();
    piece.image = picture;
    // Comes last, since it needs the image, the collider and the final position set up above.
    piece.Initialize(*this, info.PieceSprite, info.Id);
    Pieces.emplace_back(piece);
    return piece;
}

// Returns a slot that still lacks its picture: the caller makes one and passes it to Initialize.
// Neither of its images takes touches, so a zone never catches one meant for a piece.
DragnDropSlot& DragnDropGame::MakeSlot(Vector2 position, Vector2 size) {
    using namespace Engine;
    RectTransform& rt = UI::CreateRect(SlotsContainer->GetGameObject(), "Slot" + std::to_string(Slots.size()), {0.5f, 0.5f},
                                       position, size);
    Image& edge = UI::Rounded(UI::AddImage(rt, kZoneEdge, Shapes::RoundedRect(24)), 24);
    edge.raycastTarget = false;
    Image& inner = UI::Rounded(UI::AddImage(UI::CreateFill(rt.GetGameObject(), "Zone", 6), kZone), 20);
    inner.raycastTarget = false;
    rt.GetGameObject().AddComponent<Collider2D>().isTrigger = true;
    auto& slot = rt.GetGameObject().AddComponent<DragnDropSlot>();
    slot.zone = inner;
    Slots.emplace_back(slot);
    return slot;
}

// Builds the variant with fixed places: pieces side by side in their row, slots and pictures at
// their fractions of the board. PiecesHaveStaticPlaces is not touched here and has to be set by
// the caller.
void DragnDropGame::SetGameContent(const std::vector<DragnDropPieceInfos>& pieces, const std::vector<DragnDropSlotInfos>& slots) {
    if (!PiecesContainer || !SlotsContainer) return;
    Clear();
    const Vector2 row = PiecesContainer->size();
    // The row is shared equally: four pieces in a width of 1200 get 300 each, with centres at
    // -450, -150, 150 and 450.
    const float w = pieces.empty() ? 0 : row.x / static_cast<float>(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        MakePiece(pieces[i], {-row.x / 2 + w * (static_cast<float>(i) + 0.5f), 0}, {w, row.y});
    // Slots are counted, not pieces, so decoys need no place: five pieces with three slots are won
    // at the third one placed.
    totalPieces = static_cast<int>(slots.size());
    const Vector2 board = SlotsContainer->size();
    for (const auto& info : slots) {
        DragnDropSlot& slot = MakeSlot(AnchorPosition(info.Position, board), AnchorSize(info.Size, board));
        Engine::RectTransform& placed = Engine::UI::CreateRect(SlotsContainer->GetGameObject(), "Placed" + std::to_string(info.Id),
                                                               {0.5f, 0.5f}, AnchorPosition(info.ImagePostion, board),
                                                               AnchorSize(info.ImageSize, board));
        Engine::Image& image = Engine::UI::AddImage(placed);
        image.preserveAspect = true;
        image.raycastTarget = false;
        slot.Initialize(info.Id, image);
    }
}

void DragnDropGame::SetGameContentDragnDropOut(const std::vector<DragnDropPieceInfos>& pieces, int slots) {
    if (!PiecesContainer || !SlotsContainer) return;
    Clear();
    for (const auto& info : pieces) MakePiece(info, info.PiecePosition, info.PieceSize);
    totalPieces = std::max(slots, 0);
    // The zones stand in one row across their container, square, with a margin between them.
    const Vector2 shelf = SlotsContainer->size();
    // Example: a container of 1200 by 300 with three zones gives cells of 400, squares of min(400,
    // 300) - 40 = 260, and centres at -400, 0 and 400. A very small container gives a side of 0,
    // not a negative one.
    const float cell = totalPieces > 0 ? shelf.x / static_cast<float>(totalPieces) : 0;
    const float side = std::max(0.0f, std::min(cell, shelf.y) - 40);
    for (int i = 0; i < totalPieces; ++i) {
        DragnDropSlot& slot = MakeSlot({-shelf.x / 2 + cell * (static_cast<float>(i) + 0.5f), 0}, {side, side});
        Engine::Image& part = Engine::UI::AddImage(Engine::UI::CreateFill(slot.GetGameObject(), "Part", 16));
        part.preserveAspect = true;
        part.raycastTarget = false;
        // The id has no meaning here: without fixed places a drop never compares it.
        slot.Initialize(0, part);
    }
}

void DragnDropGame::AddPieceInPlace(DragnDropPiece& piece) {
    piece.GetGameObject().SetActive(false);
    // Equality lets the win fire once, on the piece that completes the set. With no slots it never
    // fires, as the count is already 1 at its first test.
    if (++piecesInPlace == totalPieces) WinGame();
}

// Puts the board back to its first state without remaking it: pieces shown at home and at their
// own scale, slots empty, count at zero.
void DragnDropGame::BringBack() {
    piecesInPlace = 0;
    for (auto& p : Pieces)
        if (DragnDropPiece* piece = p.Get()) {
            piece->GetGameObject().SetActive(true);
            if (auto* rt = piece->rectTransform()) {
                rt->anchoredPosition = {piece->initialPosition.x, piece->initialPosition.y};
                rt->localScale = piece->originalScale;
            }
            // Runs after the position and scale are restored, so it records the same home again.
            piece->InitDefaultValues();
        }
    for (auto& s : Slots)
        if (DragnDropSlot* slot = s.Get()) slot->InitializeBase();
}

// Errors and board are cleared before the base class resets, so it finds a clean state.
void DragnDropGame::ResetGame() {
    SetErrors(0);
    BringBack();
    MiniGame::ResetGame();
}

// Does the same clearing at the start of a game, which makes it independent of whether ResetGame
// ran before.
void DragnDropGame::InitGameBase() {
    SetErrors(0);
    BringBack();
    MiniGame::InitGameBase();
}

}  // namespace Orvik::MiniGames
