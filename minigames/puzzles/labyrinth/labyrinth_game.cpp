/*
 * Runs the labyrinth frame by frame: the finger's touches become a list of path tiles, the
 * character consumes that list from the front, and reaching the exit wins. The path controller and
 * the character share Path and isPathSet; the first adds and trims tiles, the second removes each
 * tile as it sets off towards it. Doors take part only through their colliders, which the
 * character tests at the start of each segment. Switches react to the character's collider and
 * toggle their doors. Positions must be set before the character is initialised, because its walk
 * and the path both start from where it stands.
 */
#include "minigames/puzzles/labyrinth/labyrinth_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/factory.h"

namespace Orvik::MiniGames {
namespace {
constexpr float kSwingSeconds = 0.3f;

Engine::Vector2 Lerp(Engine::Vector2 a, Engine::Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float Distance(Engine::Vector2 a, Engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Positions come from float arithmetic, so rows and columns are matched within 0.01 and not
// exactly.
bool Same(float a, float b) { return std::abs(a - b) < 0.01f; }
}  // namespace

// ---------------------------------------------------------------- doors and switches

void LabyrinthDoor::Initialize() {
    OpenDoor = false;
    // Drops a swing still under way, so that a reset door does not finish its old movement.
    swing_ = -1;
    FeedBack();
}

// Toggles, so two calls in a row leave the door as it was. The collider changes at once because
// the character may test the way in the same frame. A call in the middle of a swing starts the
// timer again from zero.
void LabyrinthDoor::Activate() {
    OpenDoor = !OpenDoor;
    // The way is free (or barred) from this moment; the picture follows when the swing ends.
    if (OffElement)
        if (auto* wall = OffElement->GetComponent<Engine::Collider2D>()) wall->SetEnabled(!OpenDoor);
    swing_ = 0;
}

void LabyrinthDoor::FeedBack() {
    if (OnElement) OnElement->SetActive(OpenDoor);
    if (OffElement) {
        OffElement->SetActive(!OpenDoor);
        // The swing leaves the bars squashed, so full height is restored for the next time they
        // show.
        if (auto* rt = OffElement->GetComponent<Engine::RectTransform>()) rt->localScale = {1, 1, 1};
        if (auto* wall = OffElement->GetComponent<Engine::Collider2D>()) wall->SetEnabled(!OpenDoor);
    }
}

void LabyrinthDoor::OnUpdate() {
    if (swing_ < 0) return;
    swing_ += Time().deltaTime;
    const float k = std::min(swing_ / kSwingSeconds, 1.f);
    // The bars slide into the wall when opening and out of it when closing.
    if (OffElement) {
        // When closing, the bars are still hidden from the last opening and must be shown to be
        // seen moving.
        OffElement->SetActive(true);
        if (auto* rt = OffElement->GetComponent<Engine::RectTransform>()) {
            // Opening runs the scale from 1 to 0, closing from 0 to 1: after 0.15 of 0.3 seconds
            // both are at 0.5. The floor of 0.05 keeps the scale from reaching zero.
            const float s = OpenDoor ? 1 - k : k;
            rt->localScale = {1, std::max(s, 0.05f), 1};
        }
    }
    if (k >= 1) {
        swing_ = -1;
        FeedBack();
    }
}

void LabyrinthDoorActivator::OnCreate() {
    if (auto* trigger = GetComponent<Engine::Collider2D>())
        trigger->triggerEnter.AddListener([self = Engine::Ref<LabyrinthDoorActivator>(this)](Engine::Collider2D& other) {
            if (self && other.CompareTag("Player")) self->Touched();
        });
}

// Closes the linked doors first, then toggles them if the switch starts activated, so the result
// does not depend on their earlier state. A door linked to several switches ends up as the last
// one initialised leaves it.
void LabyrinthDoorActivator::Initialize() {
    on_ = false;
    if (SpriteRenderer) SpriteRenderer->sprite = OffSprite;
    for (auto& door : LinkedDoors)
        if (door) door->Initialize();
    if (IsActivated) {
        on_ = true;
        if (SpriteRenderer) SpriteRenderer->sprite = OnSprite;
        for (auto& door : LinkedDoors)
            if (door) door->Activate();
    }
}

// A reversible switch toggles its doors on each step. Otherwise only a step that turns the switch
// on does so: the first and third steps toggle the doors, the second and fourth only change the
// switch and its picture.
void LabyrinthDoorActivator::Touched() {
    if (CanBeReverse) {
        for (auto& door : LinkedDoors)
            if (door) door->Activate();
        on_ = !on_;
    } else if (on_) {
        on_ = false;  // the doors stay as they are
    } else {
        for (auto& door : LinkedDoors)
            if (door) door->Activate();
        on_ = true;
    }
    if (SpriteRenderer) SpriteRenderer->sprite = on_ ? OnSprite : OffSprite;
}

// ---------------------------------------------------------------- the path

bool MoveController::Neighbours(Engine::Vector2 a, Engine::Vector2 b, float tile) {
    // Accepts tiles in the same row or column at most one tile apart, with 1% to spare: 101 for a
    // tile of 100. Diagonals fail because neither coordinate matches. A tile counts as its own
    // neighbour, which GetInput relies on when a set path is touched again.
    return (Same(a.y, b.y) && std::abs(a.x - b.x) <= tile * 1.01f) || (Same(a.x, b.x) && std::abs(a.y - b.y) <= tile * 1.01f);
}

// The controller's own rectangle marks the end of the drawn path.
Engine::RectTransform* MoveController::Head() const { return GetComponent<Engine::RectTransform>(); }

void MoveController::MoveHead(Engine::Vector2 at) {
    if (auto* head = Head()) head->anchoredPosition = at;
}

// Puts the end of the path back under the character, so the next path has to start beside it.
void MoveController::Initialize() {
    CleanPath();
    isPathSet = false;
    pressed_ = false;
    if (Master) MoveHead(Master->Position());
    oldPosition = Master ? Master->Position() : Engine::Vector2{};
}

void MoveController::CleanPath() {
    for (auto& tile : Path)
        if (tile) GetWorld().Destroy(&tile->GetGameObject());
    Path.clear();
}

// The character's collider serves only to convert the screen point into physics space. Path tiles
// get no collider, so they never hide the floor beneath them.
Engine::RectTransform* MoveController::TileUnder(Engine::Vector2 screen) const {
    auto* probe = Master ? Master->GetComponent<Engine::Collider2D>() : nullptr;
    if (probe == nullptr) return nullptr;
    for (Engine::Collider2D* c : Engine::PhysicsSystem::Of(GetWorld()).OverlapPointAll(probe->ScreenToPhysics(screen), Ground))
        if (auto* rt = c->GetComponent<Engine::RectTransform>()) return rt;
    return nullptr;
}

void MoveController::AddPathTile(Engine::Vector2 at) {
    Engine::RectTransform* head = Head();
    Engine::GameObject* parent = head ? head->GetGameObject().Parent() : nullptr;
    if (parent == nullptr) return;
    Engine::RectTransform& tile = Engine::UI::CreateRect(*parent, "PathTile", {0.5f, 0.5f}, at, {tileSize * 0.5f, tileSize * 0.5f});
    tile.GetGameObject().tag = "Path";
    Engine::UI::AddImage(tile, Engine::Color::White(), PathSprite).raycastTarget = false;
    // Turns the tile in the direction of travel from oldPosition, so callers must update
    // oldPosition only afterwards. Going from x = 100 to x = 200 gives 270 degrees.
    tile.localRotationZ = at.x < oldPosition.x - 0.01f ? 90.f : at.x > oldPosition.x + 0.01f ? 270.f : at.y < oldPosition.y - 0.01f ? 180.f : 0.f;
    // Drawn under the character.
    if (Master) tile.GetGameObject().SetSiblingIndex(Master->GetGameObject().SiblingIndex());
    Path.emplace_back(tile);
}

void MoveController::GetInput() {
    const auto& touches = GetWorld().input.Touches();
    const Engine::Touch* touch = touches.empty() ? nullptr : &touches.front();
    const bool released = touch && (touch->phase == Engine::TouchPhase::Ended || touch->phase == Engine::TouchPhase::Canceled);
    // Only a release that follows a press seen here sets the path.
    if (released && pressed_) {
        isPathSet = true;
        if (Master) Master->CanMove = true;
    }
    pressed_ = touch && !released;
    if (pressed_ && Master) {
        if (Engine::RectTransform* tile = TileUnder(touch->position)) {
            const Engine::Vector2 at = tile->anchoredPosition;
            if (!isPathSet) {
                // A finger resting on a tile reports it again each frame; this check keeps it from
                // being added twice.
                const bool inPath = std::any_of(Path.begin(), Path.end(), [&](const auto& p) { return p && Distance(p->anchoredPosition, at) < 1; });
                const bool underCharacter = Distance(Master->Position(), at) < tileSize * 0.25f;
                // The path grows one neighbouring tile at a time. With the head at x = 0 and tiles
                // of 100, a finger that jumps to x = 200 adds nothing.
                if (Head() && Neighbours(Head()->anchoredPosition, at, tileSize) && !inPath && !underCharacter) {
                    MoveHead(at);
                    AddPathTile(at);
                    oldPosition = at;
                }
            } else {
                // Touching a set path reroutes it from the first tile beside or under the finger.
                // With tiles at 100, 200 and 300, touching 300 keeps 100 and 200 and draws 300
                // anew; touching 100 keeps only that one.
                const auto kept = std::find_if(Path.begin(), Path.end(), [&](const auto& p) { return p && Neighbours(p->anchoredPosition, at, tileSize); });
                if (kept != Path.end()) {
                    Master->CanMove = false;
                    for (auto it = kept + 1; it != Path.end(); ++it)
                        if (*it) GetWorld().Destroy(&(*it)->GetGameObject());
                    Path.erase(kept + 1, Path.end());
                    // Read before AddPathTile, which appends to Path and may invalidate the
                    // iterator.
                    oldPosition = (*kept)->anchoredPosition;
                    MoveHead(at);
                    if (Distance(oldPosition, at) > 1) AddPathTile(at);
                    oldPosition = at;
                    Master->CanMove = true;
                }
            }
        }
    }
    // Once the character has taken the last tile, or after a press that drew nothing, the next
    // touch draws a new path.
    if (Path.empty()) isPathSet = false;
}

// ---------------------------------------------------------------- the character

Engine::Vector2 LabyrinthPlayer::Position() const {
    auto* rt = GetComponent<Engine::RectTransform>();
    return rt ? rt->anchoredPosition : Engine::Vector2{};
}

void LabyrinthPlayer::SetPosition(Engine::Vector2 p) {
    if (auto* rt = GetComponent<Engine::RectTransform>()) rt->anchoredPosition = p;
}

void LabyrinthPlayer::Initialize() {
    // Both ends are the current position, so an old startTime does no harm: interpolating between
    // equal points stays put.
    startPosition = targetPosition = Position();
    direction = {};
    Walk = false;
    if (MoveController) MoveController->Initialize();
    CanMove = true;
}

void LabyrinthPlayer::ChangeFeetSprite(int index) {
    if (Feet && index >= 0 && index < static_cast<int>(Feets.size())) Feet->sprite = Feets[static_cast<size_t>(index)];
}

float LabyrinthPlayer::Facing() const {
    if (direction.x < 0) return 90;
    if (direction.x > 0) return 270;
    if (direction.y < 0) return 180;
    return 0;
}

// Tests the straight line from startPosition to targetPosition, so both must be set first. They
// are in the labyrinth's units and go through its rectangle into physics space. Without a collider
// or a parent rectangle the way counts as free.
bool LabyrinthPlayer::WallAhead() const {
    auto* probe = GetComponent<Engine::Collider2D>();
    auto* maze = GetComponent<Engine::RectTransform>() ? GetComponent<Engine::RectTransform>()->ParentRect() : nullptr;
    if (probe == nullptr || maze == nullptr) return false;
    const Engine::Vector2 from = probe->ScreenToPhysics(maze->LocalToWorld(startPosition));
    const Engine::Vector2 to = probe->ScreenToPhysics(maze->LocalToWorld(targetPosition));
    for (const auto& hit : Engine::PhysicsSystem::Of(GetWorld()).SegmentAll(from, to))
        if (hit.collider && hit.collider->CompareTag("Wall")) return true;
    return false;
}

void LabyrinthPlayer::Move() {
    const double now = GetWorld().time.time;
    // The share of the segment covered so far. At speed 4 a tile takes 0.25 seconds, so after 0.1
    // seconds a walk from x = 0 to 100 is at 40. The clamp stops it from overshooting.
    const float t = std::clamp(static_cast<float>((now - startTime) * Speed), 0.f, 1.f);
    SetPosition(Lerp(startPosition, targetPosition, t));
    if (t >= 1) {
        direction = {};
        // A drawn path is walked once the finger has let go of it.
        if (MoveController && MoveController->isPathSet && !MoveController->Path.empty()) {
            startPosition = Position();
            startTime = now;
            // Copied before the erase, which would otherwise leave nothing to read the target
            // from.
            Engine::Ref<Engine::RectTransform> next = MoveController->Path.front();
            MoveController->Path.erase(MoveController->Path.begin());
            // If the tile no longer exists, the character stays where it is for this segment.
            targetPosition = next ? next->anchoredPosition : startPosition;
            if (next) GetWorld().Destroy(&next->GetGameObject());
            if (Same(startPosition.y, targetPosition.y) && !Same(startPosition.x, targetPosition.x))
                direction = {targetPosition.x > startPosition.x ? 1.f : -1.f, 0};
            else if (Same(startPosition.x, targetPosition.x) && !Same(startPosition.y, targetPosition.y))
                direction = {0, targetPosition.y > startPosition.y ? 1.f : -1.f};
            // The segment is tested as it starts: a wall or a closed door ahead stops the
            // character on its tile and the rest of the path goes.
            if (WallAhead()) {
                direction = {};
                targetPosition = startPosition;
                MoveController->CleanPath();
                // Moves the head back to the character. Left at the end of the dropped path, it
                // would refuse the tiles next to the character unless they happened to lie beside
                // it.
                MoveController->Initialize();
            }
        }
    }
    Walk = direction.x != 0 || direction.y != 0;
    if (auto* rt = GetComponent<Engine::RectTransform>(); rt && Walk && rt->localRotationZ != Facing()) rt->localRotationZ = Facing();
    if (Walk) {
        // Steps twice per tile whatever the speed: at speed 4 this grows by 8 a second, so the two
        // foot sprites swap every 0.125 seconds.
        stride_ += Time().deltaTime * Speed * 2;
        ChangeFeetSprite(static_cast<int>(stride_) % 2);
    }
}

// ---------------------------------------------------------------- the game

void Labyrinth::InitGameBase() {
    for (auto& s : Doors)
        if (s) s->Initialize();
    // The position comes first: Initialize copies it as the start of the walk and of the path.
    if (Player && StartPosition) Player->SetPosition(StartPosition->anchoredPosition);
    if (Player) Player->Initialize();
    MiniGame::InitGameBase();
}

void Labyrinth::ResetGame() {
    if (Player && StartPosition) Player->SetPosition(StartPosition->anchoredPosition);
    if (Player) Player->Initialize();
    for (auto& s : Doors)
        if (s) s->Initialize();
    MiniGame::ResetGame();
}

// Input is read before the walk, so a path released in this frame can start in it.
void Labyrinth::OnUpdate() {
    if (State() != GameState::PLAY || !Player) return;
    if (Player->MoveController) Player->MoveController->GetInput();
    if (Player->CanMove) Player->Move();
    // Within a quarter tile, 25 units for a tile of 100, the exit counts as reached, even if the
    // path goes on. Move places the character on each tile's centre before the next segment moves
    // it, so a slow frame cannot skip the exit.
    if (ExitPosition && Distance(ExitPosition->anchoredPosition, Player->Position()) < 0.25f * tileSize) WinGame();
}

}  // namespace Orvik::MiniGames
