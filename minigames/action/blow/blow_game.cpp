/*
 * Runs the blow game from sound to movement. Each frame BlowGame reads a level from SoundCaptor,
 * decides whether something blows and, if so, pushes the items that are not yet done. A push only
 * changes a BlowObject's velocity; the item's own update moves it, slows it and marks it IsInPlace
 * when it has reached its spot or left the picture. That flag stops further pushes and is what
 * CheckWin reads. Placed items win by all being in place, while the scattered set-up is won
 * through ClickOnObject. SetContent rebuilds the items from ObjectsData, at configuration and at
 * every game start.
 */
#include "minigames/action/blow/blow_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/factory.h"

namespace Rovanter::Blow {
namespace {
using Orvik::MiniGames::GameState;
constexpr float kPi = 3.14159265358979f;
// A push of 1 per frame adds this much speed (canvas units per second), at 60 frames a second.
constexpr float kSpeedPerPush = 0.05f;
constexpr float kAirDrag = 2.5f;          // per second
constexpr float kLongPressSeconds = 0.25f;  // a shorter touch on the blow button is a tap
}  // namespace

// ---- microphone

void SoundCaptor::Initialize() {
    // Only the first call does any work: tried_ stays set after a failure, so BlowGame can call
    // this every frame without opening the device or logging again.
    if (IsInitialized) return;
    if (!tried_) {
        tried_ = true;
        if (Engine::Microphone::Devices().empty()) {
            Engine::Log::Info("[SoundCaptor] no microphone: the space bar and the blow button blow instead");
            return;
        }
    } else {
        return;
    }
    mic_ = std::make_unique<Engine::Microphone>();
    if (!mic_->Open(device)) {
        Engine::Log::Warning("[SoundCaptor] the microphone does not open (" + mic_->LastError() + "): the space bar and the blow button blow instead");
        mic_.reset();
        return;
    }
    IsInitialized = true;
    openedAt_ = GetWorld().time.unscaledTime;
}

// For the first second after opening, the microphone counts as hearing even with no samples, which
// keeps the blow button from flashing up while sound starts. At 0.4 s without a sample this is
// true, at 1.2 s false.
bool SoundCaptor::Hears() const {
    if (!IsInitialized || !mic_) return false;
    return mic_->SamplesCaptured() > 0 || GetWorld().time.unscaledTime - openedAt_ < 1.0;
}

float SoundCaptor::GetMicroSound() {
    if (!IsInitialized || !mic_) return 0;
    mic_->Update();
    // Not a level until a whole window has been heard.
    if (mic_->SamplesCaptured() < mic_->windowSamples) return 0;
    const float level = mic_->Level();
    return level <= noiseFloor ? 0.0f : level;
}

void SoundCaptor::OnDestroy() {
    if (mic_) mic_->Close();
    mic_.reset();
    IsInitialized = false;
}

// ---- items

void BlowObject::Intialize(BlowGame& game, const MoveObjectData& data, bool scattered) {
    linkedGame = &game;
    IsInPlace = false;
    // Stays true until the first push, so that OnUpdate does not lock a placed item that was laid
    // down within tolerance of its spot and has not been blown yet.
    HasTouchTheGround = true;
    PointToReach = data.PointToReach;
    Tolerance = data.Tolerance;
    velocity = {0, 0};
    Engine::RectTransform* r = RectTransform.Get();
    Engine::RectTransform* board = game.GameImage.Get();
    if (r == nullptr || board == nullptr) return;
    if (auto* i = ObjectImage.Get()) i->sprite = data.ObjectSprite;
    r->localScale = {1, 1, 1};
    r->sizeDelta = data.Size;
    if (scattered) {
        // Anywhere wholly on the picture, at any angle.
        const Engine::Vector2 room{std::max(0.0f, board->sizeDelta.x - data.Size.x) / 2, std::max(0.0f, board->sizeDelta.y - data.Size.y) / 2};
        // room is the farthest offset from the middle at which the unturned item still fits: a
        // board 1000 wide and an item 200 wide give 400 either way. An item larger than the board
        // gets 0 and lies in the middle.
        r->anchoredPosition = {Engine::Random::Range(-room.x, room.x), Engine::Random::Range(-room.y, room.y)};
        r->localRotationZ = static_cast<float>(Engine::Random::Range(0, 360));
        MoveDirection = Direction::BOTH;
    } else {
        r->anchoredPosition = data.Position;
        MoveDirection = data.MoveDirection;
    }
}

// Pushes add up in the velocity while blowing lasts: a force of 300 adds 300 * 0.05 = 15 units per
// second on each call.
void BlowObject::Move(Engine::Vector2 force) {
    if (IsInPlace) return;
    HasTouchTheGround = false;
    velocity = {velocity.x + force.x * kSpeedPerPush, velocity.y + force.y * kSpeedPerPush};
}

// Ends an item's part in the game in both set-ups, settled on its spot or blown off the picture;
// Move and OnUpdate ignore it from then on.
void BlowObject::BlockObject() {
    velocity = {0, 0};
    IsInPlace = true;
}

void BlowObject::OnUpdate() {
    Engine::RectTransform* r = RectTransform.Get();
    BlowGame* game = linkedGame.Get();
    if (r == nullptr || game == nullptr || IsInPlace) return;
    const float dt = GetWorld().time.deltaTime;
    r->anchoredPosition = {r->anchoredPosition.x + velocity.x * dt, r->anchoredPosition.y + velocity.y * dt};
    // The exponential makes the slowing independent of the frame rate: one second without a push
    // leaves exp(-2.5), about 8% of the speed, however many frames it took.
    const float slow = std::exp(-kAirDrag * dt);
    velocity = {velocity.x * slow, velocity.y * slow};
    // Both axes must be strictly within the tolerance: with a spot at x = 100 and a tolerance of
    // 20, x has to lie between 80 and 120, and y likewise around its own target.
    if (!game->MoveGame) {
        // Placed: blown onto its spot, it stays there.
        if (!HasTouchTheGround && std::fabs(r->anchoredPosition.x - PointToReach.x) < Tolerance &&
            std::fabs(r->anchoredPosition.y - PointToReach.y) < Tolerance)
            BlockObject();
        return;
    }
    // Scattered: an item blown wholly off the picture is gone.
    if (Engine::RectTransform* board = game->GameImage.Get()) {
        // The limit adds the item's full size, not half: on a board 1000 wide an item 200 wide
        // goes at 700, although unturned it clears the edge at 600. The extra leaves room for its
        // angle.
        const Engine::Vector2 half{board->sizeDelta.x / 2 + r->sizeDelta.x, board->sizeDelta.y / 2 + r->sizeDelta.y};
        if (std::fabs(r->anchoredPosition.x) > half.x || std::fabs(r->anchoredPosition.y) > half.y) {
            BlockObject();
            GetGameObject().SetActive(false);
        }
    }
}

// ---- blow button

void BlowButton::OnPointerDown(Engine::PointerEventData&) {
    held = true;
    pressedAt = GetWorld().time.time;
}

// A press of 0.2 s does not blow; from 0.25 s on it does, in every frame until release.
bool BlowButton::Blowing() const { return held && GetWorld().time.time - pressedAt >= kLongPressSeconds; }

// ---- game

void BlowGame::SetContent(std::vector<MoveObjectData> data) {
    // Stored before the board is checked, so the data is kept for a later InitGameBase even when
    // nothing can be laid out now.
    ObjectsData = std::move(data);
    ObjectsToMove.clear();
    Engine::RectTransform* board = GameImage.Get();
    if (board == nullptr) return;
    // Everything on the picture but the picture to touch.
    Engine::GameObject& object = board->GetGameObject();
    // Runs backwards so that the indices still to visit stay valid if a destroyed child leaves the
    // list at once.
    for (int i = object.ChildCount() - 1; i >= 0; --i)
        if (!ImageToClick || &object.Child(i) != &ImageToClick->GetGameObject()) object.GetWorld()->Destroy(&object.Child(i));
    for (size_t i = 0; i < ObjectsData.size(); ++i) {
        Engine::RectTransform& rect = Engine::UI::CreateRect(object, "Item" + std::to_string(i));
        Engine::Image& image = Engine::UI::AddImage(rect);
        image.preserveAspect = true;
        auto& item = rect.GetGameObject().AddComponent<BlowObject>();
        // Both references must be set before Intialize, which sets the picture, size and position
        // through them.
        item.RectTransform = rect;
        item.ObjectImage = image;
        item.Intialize(*this, ObjectsData[i], MoveGame);
        ObjectsToMove.emplace_back(&item);
    }
    if (ImageToClick) ImageToClick->GetGameObject().SetActive(MoveGame);
}

// The empty case needs its own test because all_of is true for an empty list, which would win a
// game without items. An item that no longer exists counts as not in place.
bool BlowGame::CheckWin() const {
    if (ObjectsToMove.empty()) return false;
    return std::all_of(ObjectsToMove.begin(), ObjectsToMove.end(), [](const auto& o) { return o && o->IsInPlace; });
}

void BlowGame::ClickOnObject() {
    // Touches count only during play, so a second touch after the win changes nothing.
    if (State() != GameState::PLAY) return;
    if (OnSprite && ImageToClick)
        if (auto* image = ImageToClick->GetComponent<Engine::Image>()) image->sprite = OnSprite;
    WinGame();
}

bool BlowGame::Blowing(float level) const {
    if (CanMoveDebug || level > actualMinimumSoundLevel) return true;
    if (GetWorld().input.KeyHeld(Engine::Key::Space)) return true;
    const BlowButton* b = blowButton.Get();
    return b != nullptr && b->Blowing();
}

void BlowGame::OnUpdate() {
    SoundCaptor* captor = Captor.Get();
    // A microphone granted later is picked up on the next frame.
    if (captor && !captor->IsInitialized) captor->Initialize();
    // The button is offered whenever the microphone is not heard. This comes before the state
    // check, so the choice is kept up to date in every state, not just during play.
    if (auto* b = blowButton.Get()) b->GetGameObject().SetActive(!(captor && captor->Hears()));
    if (State() != GameState::PLAY) return;
    const float level = captor ? captor->GetMicroSound() : 0.0f;
    if (auto* t = SoundLevelDisplay.Get()) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(level));
        t->text = text;
    }
    // Placed items all on their spots: the placed set-up's end.
    if (!MoveGame && CheckWin()) {
        WinGame();
        return;
    }
    if (level > actualMinimumSoundLevel && !microphoneBlew_) {
        microphoneBlew_ = true;
        char line[96];
        std::snprintf(line, sizeof line, "[BlowGame] the microphone blows: level %.2f over the threshold %.2f", static_cast<double>(level),
                      static_cast<double>(actualMinimumSoundLevel));
        Engine::Log::Info(line);
    }
    if (!Blowing(level)) return;
    // With a force of 500 and a maximum of 400 the push is 400; a negative force becomes 0.
    // Horizontal and vertical items are therefore pushed only towards positive x or y.
    const float cx = std::clamp(ForceToAdd.x, 0.0f, MaxForce.x), cy = std::clamp(ForceToAdd.y, 0.0f, MaxForce.y);
    for (auto& o : ObjectsToMove) {
        BlowObject* item = o.Get();
        if (item == nullptr || item->IsInPlace) continue;
        Engine::Vector2 push{cx, 0};
        if (item->MoveDirection == Direction::VERTICAL) push = {0, cy};
        else if (item->MoveDirection == Direction::BOTH) {
            const float a = static_cast<float>(Engine::Random::Range(0, 360)) * kPi / 180.0f;
            // The wind is steadier than a random walk: each push leans away from the picture's
            // centre, so a leaf once blown keeps going.
            const Engine::Vector2 at = item->RectTransform->anchoredPosition;
            const float away = std::atan2(at.y, at.x);
            // a runs over a full turn, so the lean is at most a quarter turn to either side of
            // outwards. For an item at (400, 0), away is 0; a draw of 90 degrees gives -45, and a
            // force of 300 pushes about (212, -212). An item exactly in the middle takes the
            // positive x axis as outwards.
            const float angle = away + (a - kPi) * 0.5f;
            push = {cx * std::cos(angle), cy * std::sin(angle)};
        }
        item->Move(push);
    }
}

void BlowGame::InitGameBase() {
    if (auto* c = Captor.Get()) c->Initialize();
    // The threshold in use is a copy, so a change to MinSoundLevel takes effect at the next start
    // or reset.
    actualMinimumSoundLevel = MinSoundLevel;
    microphoneBlew_ = false;
    // Passed by value: SetContent receives a copy and can replace ObjectsData with it. Every item
    // is created anew, and scattered ones land in new places.
    SetContent(ObjectsData);
    MiniGame::InitGameBase();
}

void BlowGame::ResetGame() {
    InitGameBase();
    MiniGame::ResetGame();
}

}  // namespace Rovanter::Blow
