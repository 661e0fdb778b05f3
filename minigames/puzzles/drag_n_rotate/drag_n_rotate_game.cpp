/*
 * Runs the board: pictures are built from the stored item data, selected one at a time, turned or
 * dragged, and locked when close enough to their target. Clicks and drags reach ChangeActualItem,
 * which owns the selection; OnTurn and OnDrag then move the selected picture, and OnUpdate checks
 * it when the finger lifts. A picture that locks gives up the selection and asks CheckVictory
 * whether it was the last. Starting and resetting both rebuild the pictures through
 * InitializeContent.
 */
#include "minigames/puzzles/drag_n_rotate/drag_n_rotate_game.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/factory.h"
#include "minigames/framework/carried_piece.h"

namespace Orvik::MiniGames {
namespace {
using Engine::Vector2;
// This material value is also the record of being selected: OutlineOn reads back what
// SetMaterialActive wrote.
constexpr const char* kOutline = "_IsOutlineEnabled";

// The swell of a picture that has just locked into place.
Engine::Routine Settle(Engine::Ref<Engine::RectTransform> rect) {
    // Half a sine wave over 0.3 seconds: the scale is 1.08 at 0.15 seconds and back at 1 by the
    // end.
    for (float t = 0; t < 0.3f;) {
        co_await Engine::NextFrame{};
        // The picture can be destroyed by a rebuild while the routine waits, so the reference is
        // tested again after each frame.
        if (!rect) co_return;
        t += rect->Time().deltaTime;
        const float k = std::min(t / 0.3f, 1.0f);
        const float s = 1 + 0.08f * std::sin(k * 3.14159f);
        rect->localScale = {s, s, 1};
    }
    if (rect) rect->localScale = {1, 1, 1};
}
}  // namespace

float SignedAngle(float degrees) {
    // The remainder keeps its sign and stays within one turn, so a single correction is enough:
    // 270 becomes -90, 540 becomes 180, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180) a += 360;
    if (a > 180) a -= 360;
    return a;
}

void DragAndRotateItem::InitItem(const DragNRotateItemInfo& info, Vector2 parentSize, DragAndRotateGame& game,
                                 std::shared_ptr<Engine::Material> mat) {
    linkedGame = game;
    if (auto* image = Image.Get()) {
        image->sprite = info.Sprite;
        image->preserveAspect = true;
    }
    Engine::RectTransform* rt = RectTransform();
    rt->sizeDelta = info.ItemSize;
    Rotation = info.Rotation;
    StartAngle = info.StartAngle;
    targetedAngle = info.RotationAngle;
    targetedPosition = info.DropZone;
    rotationTolerence = info.RotationTolenrance;
    positionTolerence = {kPlaceTolerance, kPlaceTolerance};
    float angle = StartAngle;
    // With a target of 0 and a tolerance of 5, a draw of 357 reads as -3 and is rejected, while 90
    // is kept. The floor of 1 degree still rejects the exact angle when the tolerance is 0.
    if (StartAngle == -999) {
        // A random start never looks solved already: drawn again while it is within reach.
        do angle = static_cast<float>(Engine::Random::Range(0, 360));
        while (std::fabs(SignedAngle(angle) - targetedAngle) < std::max(rotationTolerence, 1.0f));
        // A turning range is measured from where the picture really starts.
        StartAngle = SignedAngle(angle);
    }
    // A picture that may not move lies on its target from the start, which leaves only the angle
    // to solve.
    Vector2 place = info.DropZone;
    if (game.CanItemsMove) {
        // The span is half the board on each axis, shifted by a quarter of the picture: a board
        // 1000 wide and a picture 200 wide give -200 to 300.
        const float x0 = info.ItemSize.x / 4 - parentSize.x / 4, x1 = parentSize.x / 4 + info.ItemSize.x / 4;
        const float y0 = info.ItemSize.y / 4 - parentSize.y / 4, y1 = parentSize.y / 4 + info.ItemSize.y / 4;
        do place = {Engine::Random::Range(x0, x1), Engine::Random::Range(y0, y1)};
        while (place.x == info.DropZone.x && place.y == info.DropZone.y);
    }
    rt->anchoredPosition = place;
    rt->localRotationZ = angle;
    material = std::move(mat);
    // The material has to be assigned first, because the switch is written through it.
    SetMaterialActive(false);
    IsInPlace = false;
    isDragged = false;
}

void DragAndRotateItem::SetMaterialActive(bool value) {
    if (material) material->SetFloat(kOutline, value ? 1.0f : 0.0f);
    if (auto* o = outline.Get()) o->GetGameObject().SetActive(value);
}

// Without a material a picture never counts as selected, and OnDrag then refuses to move it.
bool DragAndRotateItem::OutlineOn() const { return material && material->GetFloat(kOutline) == 1.0f; }

void DragAndRotateItem::ClickOnItem() {
    DragAndRotateGame* game = linkedGame.Get();
    if (IsInPlace || game == nullptr || game->State() != GameState::PLAY) return;
    // A click that ends a drag only clears the flag; passed on, it would toggle the selection off.
    if (isDragged) {
        isDragged = false;
        return;
    }
    game->ChangeActualItem(this);
}

void DragAndRotateItem::OnBeginDrag(Engine::PointerEventData&) {
    // Taking hold of another picture selects it first, so that one gesture moves it.
    DragAndRotateGame* game = linkedGame.Get();
    if (IsInPlace || game == nullptr || game->State() != GameState::PLAY || !game->CanItemsMove) return;
    // ChangeActualItem toggles, so calling it for a picture already selected would drop it just as
    // the drag begins.
    if (!OutlineOn()) game->ChangeActualItem(this);
}

void DragAndRotateItem::OnDrag(Vector2 screen, Vector2 delta) {
    DragAndRotateGame* game = linkedGame.Get();
    Engine::RectTransform* rt = RectTransform();
    if (IsInPlace || game == nullptr || rt == nullptr || !game->CanItemsMove || !OutlineOn() || game->State() != GameState::PLAY)
        return;
    // Both pointer positions are converted and only their difference is applied, so the picture
    // keeps its offset from the finger instead of jumping to be centred under it.
    const Vector2 now = Rovanter::ScreenToParentLocal(*rt, screen);
    const Vector2 before = Rovanter::ScreenToParentLocal(*rt, {screen.x - delta.x, screen.y - delta.y});
    rt->anchoredPosition = {rt->anchoredPosition.x + now.x - before.x, rt->anchoredPosition.y + now.y - before.y};
    isDragged = true;
}

void DragAndRotateItem::Limit() {
    // Otherwise the angle is held at the nearer bound: start 40 and range 30 allow 10 to 70, and
    // 75 is set back to 70.
    if (Rotation == -1) return;
    Engine::RectTransform* rt = RectTransform();
    const float a = SignedAngle(rt->localRotationZ);
    if (a < StartAngle - Rotation)
        rt->localRotationZ = StartAngle - Rotation;
    else if (a > StartAngle + Rotation)
        rt->localRotationZ = StartAngle + Rotation;
}

// Only the picture's own angle is normalised here, so targetedAngle must already lie in (-180,
// 180]; a target stored as 270 would never match. UpdateDragnRotate stores it that way.
bool DragAndRotateItem::WithinTolerance() const {
    const Engine::RectTransform* rt = RectTransform();
    const float a = SignedAngle(rt->localRotationZ);
    return std::fabs(a - targetedAngle) < rotationTolerence &&
           std::fabs(rt->anchoredPosition.x - targetedPosition.x) < positionTolerence.x &&
           std::fabs(rt->anchoredPosition.y - targetedPosition.y) < positionTolerence.y;
}

bool DragAndRotateItem::CheckIfItemIsInPlace() {
    DragAndRotateGame* game = linkedGame.Get();
    Engine::RectTransform* rt = RectTransform();
    if (game == nullptr || rt == nullptr) return false;
    const float a = SignedAngle(rt->localRotationZ);
    Engine::Log::Info("[DragAndRotateItem] angle " + std::to_string(a) + ", off by " + std::to_string(std::fabs(a - targetedAngle)));
    IsInPlace = WithinTolerance();
    if (!IsInPlace) return false;
    // Being close is enough to lock, so the exact place and angle are written to remove what is
    // left of the error.
    rt->anchoredPosition = targetedPosition;
    rt->localRotationZ = targetedAngle;
    // A locked picture sinks into the board, under the ones still loose.
    GetGameObject().SetAsFirstSibling();
    SetMaterialActive(false);
    // OnUpdate passes the selected picture, so this takes the toggle branch: the selection is
    // cleared, the indicator hidden, and the picture not raised again.
    game->ChangeActualItem(this);
    StartRoutine(Settle(Engine::Ref<Engine::RectTransform>(*rt)));
    // This relies on IsInPlace being set above, or the last picture would not count itself.
    game->CheckVictory();
    return true;
}

void DragAndRotateGame::InitializeContent() {
    if (!GameImage) return;
    for (auto& item : Items)
        if (item) {
            item->GetGameObject().SetActive(false);  // destroyed objects are drawn until the frame ends
            GetWorld().Destroy(&item->GetGameObject());
        }
    Items.clear();
    // The selection may point at a picture just destroyed, so it is dropped along with the list.
    actualItem = {};
    const Vector2 board = GameImage->size();
    for (size_t i = 0; i < DragNRotateItemsData.size(); ++i) {
        using namespace Engine;
        RectTransform& rt = UI::CreateRect(GameImage->GetGameObject(), "Item" + std::to_string(i));
        Image& outline = UI::Rounded(UI::AddImage(UI::CreateFill(rt.GetGameObject(), "Outline", -14), Color::Rgba8(255, 214, 102)), 24);
        // The outline must not catch the pointer; the picture takes the clicks and drags.
        outline.raycastTarget = false;
        Engine::Image& picture = UI::AddImage(UI::CreateFill(rt.GetGameObject(), "Picture"));
        picture.raycastTarget = true;
        auto& item = rt.GetGameObject().AddComponent<DragAndRotateItem>();
        item.Image = picture;
        item.outline = outline;
        // Each picture gets a material of its own, since a shared one would mark them all as
        // selected together.
        item.InitItem(DragNRotateItemsData[i], board, *this, std::make_shared<Engine::Material>());
        Items.emplace_back(item);
    }
    // The indicator rides above the pictures.
    if (RotationIndicator) RotationIndicator->GetGameObject().SetAsLastSibling();
}

void DragAndRotateGame::ChangeActualItem(DragAndRotateItem* newActualItem) {
    // Choosing the selected picture again deselects it and stops here; choosing another first
    // switches the old outline off, so one picture at most is outlined.
    if (DragAndRotateItem* current = actualItem.Get()) {
        current->SetMaterialActive(false);
        if (current == newActualItem) {
            actualItem = {};
            if (RotationIndicator) RotationIndicator->GetGameObject().SetActive(false);
            return;
        }
    }
    actualItem = newActualItem;
    if (newActualItem == nullptr) return;
    newActualItem->SetMaterialActive(true);
    newActualItem->GetGameObject().SetAsLastSibling();
    if (RotationIndicator) {
        RotationIndicator->GetGameObject().SetActive(true);
        // The picture was just raised to the top, so the indicator has to be raised after it. It
        // is then placed at once rather than on the next update.
        RotationIndicator->GetGameObject().SetAsLastSibling();
        FollowSelection();
    }
}

void DragAndRotateGame::FollowSelection() {
    DragAndRotateItem* item = actualItem.Get();
    if (!RotationIndicator || item == nullptr) return;
    const Engine::RectTransform* rt = item->RectTransform();
    RotationIndicator->anchoredPosition = rt->anchoredPosition;
    RotationIndicator->localRotationZ = rt->localRotationZ;
    // The ring is a square 1.2 times the longer side, 240 for a 200 by 100 picture, so it
    // surrounds the picture at any shape.
    const float side = std::max(rt->sizeDelta.x, rt->sizeDelta.y) * 1.2f;
    RotationIndicator->sizeDelta = {side, side};
}

void DragAndRotateGame::OnTurn(float turnValue) {
    DragAndRotateItem* item = actualItem.Get();
    if (item == nullptr || item->IsInPlace || State() != GameState::PLAY) return;
    item->RectTransform()->localRotationZ += turnValue;
    // The limit is applied before the indicator follows, so the ring shows the angle really
    // reached.
    item->Limit();
    FollowSelection();
}

void DragAndRotateGame::OnUpdate() {
    if (State() != GameState::PLAY) return;
    // OnDrag moves the picture alone; this call brings the indicator along.
    FollowSelection();
    // Letting go anywhere (the picture, a turn button, the board) checks the selected picture.
    for (const Engine::Touch& t : GetWorld().input.Touches())
        if (t.fingerId == 0 && t.phase == Engine::TouchPhase::Ended)
            if (DragAndRotateItem* item = actualItem.Get()) {
                // Only finger 0 triggers the check, so lifting another finger does not lock
                // anything, and the break allows one check per frame.
                item->CheckIfItemIsInPlace();
                break;
            }
}

void DragAndRotateGame::CheckVictory() {
    for (const auto& item : Items)
        if (!item || !item->IsInPlace) return;
    // An empty board passes the loop above, and must not count as won.
    if (!Items.empty()) WinGame();
}

void DragAndRotateGame::InitGameBase() {
    InitializeContent();
    // InitializeContent clears the selection but leaves the indicator as it was, so it is hidden
    // here.
    if (RotationIndicator) RotationIndicator->GetGameObject().SetActive(false);
    MiniGame::InitGameBase();
}

void DragAndRotateGame::ResetGame() {
    // The rebuild goes back to the stored item data, so locked pictures come loose and random
    // starts are drawn anew.
    InitializeContent();
    if (RotationIndicator) RotationIndicator->GetGameObject().SetActive(false);
    MiniGame::ResetGame();
}

void TurnButton::OnUpdate() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees per
    // second, a frame of 0.02 seconds turns 1.8 degrees.
    if (held_)
        if (DragAndRotateGame* g = game.Get()) g->OnTurn(direction * g->turnSpeed * Time().deltaTime);
}

}  // namespace Orvik::MiniGames
