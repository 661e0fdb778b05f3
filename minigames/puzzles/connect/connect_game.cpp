/*
 * Runs the connect game on one board object, GameImage, which is the parent of the items, lines
 * and points. SetContent builds two linked ConnectItems per pair. A drag on an item then goes
 * through BeginDrag, Drag and EndDrag, which draw a line and test the release against the
 * partner's collider. A hit marks both items and checks for the win; a miss fades the line out and
 * counts an error.
 */
#include "minigames/puzzles/connect/connect_game.h"

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/segment_bar.h"

namespace Orvik::MiniGames {
namespace {
using Engine::Color;
using Engine::Vector2;
constexpr Color kDrawing = Color::Rgba8(255, 236, 170);
constexpr Color kConnected = Color::Rgba8(120, 220, 150);
constexpr Color kRefused = Color::Rgba8(235, 80, 70);
constexpr float kPointSize = 50;

void Paint(const Engine::Ref<Engine::RectTransform>& rect, Color color) {
    if (rect)
        if (auto* image = rect->GetComponent<Engine::Image>()) image->color = color;
}

// A refused line turns red for a moment before it goes, so the player sees what was wrong.
Engine::Routine FadeOut(Engine::World& world, std::vector<Engine::Ref<Engine::RectTransform>> parts) {
    // The parts are held by value, because the coroutine outlives the call that started it. They
    // are tested again after the wait, as SetContent may have destroyed them meanwhile.
    for (auto& p : parts) Paint(p, kRefused);
    co_await Engine::WaitSeconds{0.3f};
    for (auto& p : parts)
        if (p) world.Destroy(&p->GetGameObject());
}
}  // namespace

Vector2 ConnectGame::BoardPoint(Vector2 screen) const {
    // The result is measured from the board's centre, since lines and points are anchored there.
    // If the board's rect runs from 0 to 1000, a local x of 700 becomes 200.
    if (!GameImage) return screen;
    const Engine::Rect area = GameImage->rect();
    const Vector2 local = GameImage->WorldToLocal(screen);
    return {local.x - area.center().x, local.y - area.center().y};
}

void ConnectItem::BeginDrag(Vector2 screen) {
    ConnectGame* game = LinkedGame.Get();
    // A refused start creates no line, and Drag and EndDrag then do nothing because their
    // references are empty.
    if (IsConnected || game == nullptr || !game->GameImage || game->State() != GameState::PLAY) return;
    Erase();
    Engine::GameObject& board = game->GameImage->GetGameObject();
    const Vector2 at = game->BoardPoint(screen);
    // The line is created before the points, so the discs cover its ends. None of the three takes
    // raycasts, so they don't block presses on the items beneath.
    connectionLine = Engine::UI::CreateRect(board, "Line", {0.5f, 0.5f}, at, {0, game->lineThickness});
    Engine::UI::Rounded(Engine::UI::AddImage(*connectionLine, kDrawing), 8).raycastTarget = false;
    auto point = [&](const char* name) -> Engine::RectTransform& {
        Engine::RectTransform& p = Engine::UI::CreateRect(board, name, {0.5f, 0.5f}, at, {kPointSize, kPointSize});
        Engine::UI::AddImage(p, kDrawing, Engine::Shapes::Disc(64)).raycastTarget = false;
        return p;
    };
    startPoint = point("StartPoint");
    endPoint = point("EndPoint");
    DrawConnection();
}

void ConnectItem::Drag(Vector2 screen) {
    ConnectGame* game = LinkedGame.Get();
    if (IsConnected || game == nullptr || !endPoint) return;
    endPoint->anchoredPosition = game->BoardPoint(screen);
    DrawConnection();
}

void ConnectItem::DrawConnection() {
    ConnectGame* game = LinkedGame.Get();
    if (game == nullptr || !startPoint || !endPoint || !connectionLine) return;
    Rovanter::LayBar(*connectionLine, startPoint->anchoredPosition, endPoint->anchoredPosition, game->lineThickness);
}

void ConnectItem::EndDrag(Vector2 screen) {
    ConnectGame* game = LinkedGame.Get();
    if (IsConnected || game == nullptr || !connectionLine) return;
    ConnectItem* partner = LinkedItem.Get();
    // If the partner or its collider is gone, the target is null and the release counts as a miss.
    Engine::Collider2D* target = partner ? partner->Collider.Get() : nullptr;
    if (game->State() == GameState::PLAY && target && target->BoundsContain(target->ScreenToPhysics(screen))) {
        // ConnectItems must come first: it sets the flags that CheckVictory reads and that decide
        // below whether the line stays.
        game->ConnectItems(*this);
        game->CheckVictory();
    }
    if (IsConnected) return;
    std::vector<Engine::Ref<Engine::RectTransform>> parts{connectionLine, startPoint, endPoint};
    // The references are let go before the fade starts, so a new drag during those 0.3 seconds
    // gets its own line and its Erase doesn't touch the fading one.
    connectionLine = startPoint = endPoint = {};
    game->StartRoutine(FadeOut(GetWorld(), std::move(parts)));
    // A release after play has ended still removes the line but costs no error.
    if (game->State() == GameState::PLAY) game->AddError();
}

void ConnectItem::Erase() {
    // Goes over pointers to the members, so that each reference is emptied as well as its object
    // destroyed.
    for (auto* part : {&connectionLine, &startPoint, &endPoint}) {
        if (*part) GetWorld().Destroy(&(*part)->GetGameObject());
        *part = {};
    }
}

ConnectItem& ConnectGame::MakeItem(const Engine::SpritePtr& sprite, Vector2 position, Vector2 size, int pair, bool left) {
    using namespace Engine;
    RectTransform& rt = UI::CreateRect(GameImage->GetGameObject(), (left ? "Left" : "Right") + std::to_string(pair),
                                       {0.5f, 0.5f}, position, size);
    Image& ring = UI::Rounded(UI::AddImage(rt, Color::Rgba8(255, 255, 255, 36)), 30);
    RectTransform& pictureRect = UI::CreateFill(rt.GetGameObject(), "Picture", 10);
    Image& picture = UI::AddImage(pictureRect, Color::White(), sprite);
    picture.preserveAspect = true;
    // Presses pass through the picture to the ring image on the item's own object, where the drag
    // handlers are.
    picture.raycastTarget = false;
    auto& item = rt.GetGameObject().AddComponent<ConnectItem>();
    item.Collider = rt.GetGameObject().AddComponent<Collider2D>();
    item.Collider->isTrigger = true;
    item.LinkedGame = *this;
    item.ring = ring;
    return item;
}

void ConnectGame::SetContent(const std::vector<ConnectionPairInfo>& info) {
    // Without a board nothing changes, and the earlier ItemsInfo is kept.
    if (!GameImage) return;
    // Hidden at once: destroyed objects are drawn until the frame ends.
    for (const auto& child : GameImage->GetGameObject().Children()) {
        child->SetActive(false);
        GetWorld().Destroy(child.get());
    }
    // InitGameBase and ResetGame pass ItemsInfo itself; assigning a vector to itself leaves it
    // intact, so the loop below still reads the full list.
    ItemsInfo = info;
    ItemsPairs.clear();
    for (size_t i = 0; i < info.size(); ++i) {
        const ConnectionPairInfo& p = info[i];
        ConnectItem& left = MakeItem(p.LeftItemSprite, p.LeftItemPosition, p.LeftItemSize, static_cast<int>(i), true);
        ConnectItem& right = MakeItem(p.RightItemSprite, p.RightItemPosition, p.RightItemSize, static_cast<int>(i), false);
        // Each item points to its partner, so a line can be drawn from either side.
        left.LinkedItem = right;
        right.LinkedItem = left;
        ItemsPairs.push_back({left, right});
    }
}

void ConnectGame::ConnectItems(ConnectItem& connectedItem) {
    for (auto& pair : ItemsPairs) {
        if (pair.LeftItem.Get() != &connectedItem && pair.RightItem.Get() != &connectedItem) continue;
        for (ConnectItem* item : {pair.LeftItem.Get(), pair.RightItem.Get()})
            if (item) {
                item->IsConnected = true;
                if (item->ring) item->ring->color = Color::Rgba8(120, 220, 150, 150);
            }
        // Only the item the line was drawn from is painted here, as it holds the line and its
        // points; its partner is marked by the ring alone.
        Paint(connectedItem.connectionLine, kConnected);
        Paint(connectedItem.startPoint, kConnected);
        Paint(connectedItem.endPoint, kConnected);
        return;
    }
}

void ConnectGame::CheckVictory() {
    // One missing or unconnected item is enough to hold back the win. An empty list would pass,
    // but the call comes from a drag that has just connected a pair.
    for (const auto& pair : ItemsPairs)
        if (!pair.LeftItem || !pair.RightItem || !pair.LeftItem->IsConnected || !pair.RightItem->IsConnected) return;
    WinGame();
}

void ConnectGame::InitGameBase() {
    SetContent(ItemsInfo);
    MiniGame::InitGameBase();
}

void ConnectGame::ResetGame() {
    // Rebuilding the items clears all progress: new ones start unconnected, and old lines go with
    // the board's other children.
    SetContent(ItemsInfo);
    MiniGame::ResetGame();
}

}  // namespace Orvik::MiniGames
