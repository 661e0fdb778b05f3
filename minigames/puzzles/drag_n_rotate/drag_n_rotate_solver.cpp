#include <cmath>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "minigames/puzzles/drag_n_rotate/drag_n_rotate_game.h"

namespace Rovanter::DragNRotate {
namespace {
using namespace Orvik::MiniGames;

Engine::GameObject* Find(Engine::Harness& h, std::string_view name) {
    for (auto* b : h.world().FindObjectsOfType<TurnButton>())
        if (b->GetGameObject().name == name) return &b->GetGameObject();
    return nullptr;
}
}  // namespace

// Until every picture is in place: touch one that is not (the picture on top under the finger
// is the one selected, and comes to the front), hold the turn button that brings it the short
// way (or the way its turning range allows) to its right angle, then carry it to its place
// when pictures move.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<DragAndRotateGame>();
    if (game == nullptr || !game->GameImage) return false;
    Engine::GameObject* left = Find(h, "TurnLeft");
    Engine::GameObject* right = Find(h, "TurnRight");
    if (left == nullptr || right == nullptr) return false;
    const auto items = game->Items;
    for (size_t round = 0; round < 4 * items.size() + 4; ++round) {
        DragAndRotateItem* next = nullptr;
        for (const auto& item : items)
            if (item && !item->IsInPlace) next = next ? next : item.Get();
        if (next == nullptr) return true;
        if (!next->OutlineOn()) {
            auto at = h.ScreenPoint(next->GetGameObject());
            if (!at) return false;
            h.Tap(*at);
            h.Seconds(0.2f);
        }
        DragAndRotateItem* item = game->actualItem.Get();
        if (item == nullptr) continue;
        const float now = SignedAngle(item->RectTransform()->localRotationZ);
        const float delta = item->Rotation == -1 ? SignedAngle(item->targetedAngle - now) : item->targetedAngle - now;
        const int frames = static_cast<int>(std::lround(std::fabs(delta) / (game->turnSpeed * h.frameSeconds)));
        if (round == 1) h.Snapshot("play");
        if (frames > 0) {
            auto button = h.ScreenPoint(delta > 0 ? *left : *right);
            if (!button) return false;
            h.Press(*button);
            h.Frames(frames - 1);
            h.Release();
            h.Seconds(0.2f);
        }
        if (item->IsInPlace || !game->CanItemsMove) continue;
        const Engine::RectTransform& board = *game->GameImage;
        const Engine::Vector2 c = board.rect().center();
        const Engine::Vector2 to = board.LocalToWorld({c.x + item->targetedPosition.x, c.y + item->targetedPosition.y});
        auto from = h.ScreenPoint(item->GetGameObject());
        if (!from) return false;
        h.Drag(*from, to, 12);
        h.Seconds(0.3f);
    }
    return false;
}

}  // namespace Rovanter::DragNRotate
