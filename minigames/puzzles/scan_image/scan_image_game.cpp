/*
 * Moves a magnifying glass over a picture and finds items through it. Each frame OnUpdate follows
 * one finger and decides between a tap and a drag: a drag moves the glass and realigns the
 * enlarged picture inside it, while a tap is raycast and may reach an item. The item reports back
 * to the game, which counts a find or an error and wins at the required number. Items are children
 * of the enlarged picture, so they move and scale with it.
 */
#include "minigames/puzzles/scan_image/scan_image_game.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::MiniGames {

void ScanImage::InitGameBase() {
    numberOfCorrectAnswerFound = 0;
    ShowCount();
    MiniGame::InitGameBase();
}

void ScanImage::OnStart() {
    if (!EmulateJson) return;
    // The total is set first because InitGameFromJson shows it on the counter.
    NumberOfCorrectHiddenItem = static_cast<int>(std::count_if(JsonEmulation.begin(), JsonEmulation.end(), [](const HiddenItem& i) { return i.IsCorrectAnswer; }));
    InitGameFromJson(JsonEmulation);
}

void ScanImage::InitGameFromJson(const std::vector<HiddenItem>& hidedItems) {
    // Items of an earlier call are destroyed before the new ones are made, so calling this again
    // replaces the set rather than adding to it.
    for (const auto& old : items)
        if (ItemToFind* item = old.Get()) GetWorld().Destroy(&item->GetGameObject());
    items.clear();
    for (const HiddenItem& item : hidedItems) InitHidedItemFromJson(item);
    ShowCount();
}

void ScanImage::InitHidedItemFromJson(const HiddenItem& hidedItem) {
    Engine::RectTransform* scaled = ScaledBackgroundRectTransform.Get();
    if (scaled == nullptr || !hidedItem.ItemImage) return;
    Engine::GameObject& object = scaled->GetGameObject().AddChild(hidedItem.ItemImage->name);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = hidedItem.ItemImage;
    // Items are laid out at half their sprite size and then enlarged threefold with their parent:
    // a 72-pixel sprite is 36 wide here and 108 through the glass.
    rect.sizeDelta = Engine::Vector2{hidedItem.ItemImage->rect.width, hidedItem.ItemImage->rect.height} * 0.5f;
    const Engine::Vector2 size = scaled->rect().size();
    // Turns a position counted from the bottom-left corner into an offset from the centre. On a
    // width of 1280, x = 0.2 gives 256 - 640 = -384.
    rect.anchoredPosition = {size.x * hidedItem.NormalisedPosition.x - size.x / 2, size.y * hidedItem.NormalisedPosition.y - size.y / 2};
    auto& item = object.AddComponent<ItemToFind>();
    item.game = *this;
    item.isCorrectAnswer = hidedItem.IsCorrectAnswer;
    items.emplace_back(item);
}

void ScanImage::MoveScaledBackground() {
    Engine::RectTransform* glass = MagnifyingGlassRectTransform.Get();
    Engine::RectTransform* background = GameBackground.Get();
    Engine::RectTransform* scaled = ScaledBackgroundRectTransform.Get();
    if (glass == nullptr || background == nullptr || scaled == nullptr) return;
    const Engine::Vector2 p = glass->anchoredPosition, size = background->rect().size();
    scaled->localScale = {1, 1, 1};
    // The pivot is the point of the picture under the glass's centre, as a fraction. With a width
    // of 1280 and the glass at x = 320, it is (320 + 640) / 1280 = 0.75. Placing that pivot at the
    // glass's centre makes the enlargement spread from the very spot looked at.
    scaled->pivot = {(p.x + size.x / 2) / size.x, (p.y + size.y / 2) / size.y};
    scaled->anchoredPosition = {0, 0};
    scaled->localScale = {kEnlargement, kEnlargement, kEnlargement};
}

void ScanImage::OnCorrectAnswer() {
    ++numberOfCorrectAnswerFound;
    ShowCount();
    if (numberOfCorrectAnswerFound >= NumberOfCorrectHiddenItem) SetState(GameState::WIN);
}

void ScanImage::ShowCount() {
    if (Engine::Text* counter = ObjectsFoundCounter.Get())
        counter->text = std::to_string(numberOfCorrectAnswerFound) + " / " + std::to_string(NumberOfCorrectHiddenItem);
}

// A press that stays short and still is a tap through the glass; a longer or wider one drags it.
void ScanImage::OnUpdate() {
    const Engine::Input& input = GetWorld().input;
    const Engine::Touch* touch = nullptr;
    // While no press is on, only a touch that has just begun is taken; afterwards only the same
    // finger counts, so a second finger cannot take over the glass.
    for (const Engine::Touch& t : input.Touches())
        if ((press_ == Press::None && t.phase == Engine::TouchPhase::Began) || (press_ != Press::None && t.fingerId == finger_)) {
            touch = &t;
            break;
        }
    Engine::RectTransform* glass = MagnifyingGlassRectTransform.Get();
    // A finger that vanished without a release also ends the press, otherwise the state would wait
    // for an id that may not return.
    if (touch == nullptr || glass == nullptr) {
        press_ = Press::None;
        return;
    }
    const bool released = touch->phase == Engine::TouchPhase::Ended || touch->phase == Engine::TouchPhase::Canceled;
    if (press_ == Press::None) {
        if (released) return;
        press_ = Press::Waiting;
        finger_ = touch->fingerId;
        pressStart_ = touch->position;
        // Remembers where the glass was held, so it does not jump to the finger. With the glass at
        // (500, 500) and the touch at (540, 480) the offset is (-40, 20); a finger at (600, 480)
        // then puts the glass at (560, 500). The touch is not tested against the glass, so a drag
        // may start elsewhere.
        DragClickOffset = glass->position() - touch->position;
        elapsed_ = 0;
        return;
    }
    if (press_ == Press::Waiting) {
        if (released) {
            press_ = Press::None;
            if (elapsed_ < dragTime) CheckIfClickedItem(touch->position);
            return;
        }
        elapsed_ += Time().deltaTime;
        // Either limit is enough, by default more than 12 units of travel or 0.25 seconds. The
        // code then falls through, so the glass already moves in this frame.
        if (Engine::Vector2::Distance(pressStart_, touch->position) > static_cast<float>(dragThreashold) || elapsed_ >= dragTime)
            press_ = Press::Dragging;
        else
            return;
    }
    if (released) {
        press_ = Press::None;
        return;
    }
    Engine::RectTransform* background = GameBackground.Get();
    if (background == nullptr) return;
    // The glass follows the finger, its centre kept on the picture.
    Engine::Vector2 local = background->WorldToLocal(touch->position + DragClickOffset);
    const Engine::Rect area = background->rect();
    local = {std::clamp(local.x, area.xMin(), area.xMax()), std::clamp(local.y, area.yMin(), area.yMax())};
    // Anchored positions count from the picture's centre, while the clamped point is in the
    // rectangle's own coordinates, so the centre is taken off.
    glass->anchoredPosition = local - area.center();
    MoveScaledBackground();
}

// Tells whether the touch lies on the visible shape of the glass, not merely in its square, by
// reading the mask texture's alpha under the finger.
bool ScanImage::GlassTouched(Engine::Vector2 screen) const {
    const Engine::Image* mask = MagnifyingGlassMask.Get();
    const Engine::RectTransform* rect = mask ? mask->rectTransform() : nullptr;
    if (rect == nullptr || !mask->sprite || !mask->sprite->texture) return false;
    const Engine::Rect r = rect->rect();
    const Engine::Vector2 local = rect->WorldToLocal(screen);
    const float x = std::clamp(local.x - r.x, 0.0f, r.width), y = std::clamp(local.y - r.y, 0.0f, r.height);
    const Engine::Texture& texture = *mask->sprite->texture;
    // The right edge gives x / width = 1, which would be one pixel past the end; the clamp brings
    // it back to the last one.
    const int px = std::clamp(static_cast<int>(x / r.width * static_cast<float>(texture.Width())), 0, texture.Width() - 1);
    const int py = std::clamp(static_cast<int>(y / r.height * static_cast<float>(texture.Height())), 0, texture.Height() - 1);
    return texture.GetPixel(px, py).a > 0.75f;
}

void ScanImage::CheckIfClickedItem(Engine::Vector2 screen) {
    if (State() != GameState::PLAY) return;
    Engine::UISystem* ui = Engine::UISystem::Of(GetWorld());
    if (ui == nullptr) return;
    bool glass = false;
    ItemToFind* found = nullptr;
    for (const Engine::RaycastHit& hit : ui->RaycastAll(GetWorld(), screen)) {
        Engine::GameObject* object = hit.object.Get();
        if (object == nullptr) continue;
        if (MagnifyingGlassMask && object == &MagnifyingGlassMask->GetGameObject()) {
            glass = GlassTouched(screen);
            // A touch on a transparent corner of the mask ends the search, so no item is found
            // there.
            if (!glass) return;
        } else if (auto* item = object->GetComponent<ItemToFind>()) {
            found = item;  // the one further back wins
            Engine::Log::Info("Found an item");
        }
    }
    // Both hits are needed, in whatever order they came: an item alone is not enough without the
    // glass over it.
    if (glass && found) found->OnItemClicked();
}

void ItemToFind::OnItemClicked() {
    // Each item counts once, so further taps on a found item or a decoy change nothing.
    if (isClicked) return;
    clickedAt_ = Time().time;
    if (ScanImage* g = game.Get()) {
        if (isCorrectAnswer)
            g->OnCorrectAnswer();
        else
            g->AddError();
    }
    isClicked = true;
    if (auto* image = GetComponent<Engine::Image>()) image->color = isCorrectAnswer ? Engine::Color::White() : Engine::Color::Rgba8(255, 140, 140);
}

// "OnItemClicked": a found item jumps; a decoy shakes and stays reddened.
void ItemToFind::OnUpdate() {
    if (clickedAt_ < 0) return;
    auto* rect = GetComponent<Engine::RectTransform>();
    // Progress runs from 0 to 1 over 0.4 seconds and is capped, so a late frame still lands
    // exactly on the end pose.
    const float u = std::min(1.0f, static_cast<float>((Time().time - clickedAt_) / 0.4f));
    if (rect) {
        if (isCorrectAnswer) {
            // Half a sine wave: the scale is 1 at the start, 1.4 after 0.2 seconds and back to
            // about 1 at the end.
            const float s = 1 + 0.4f * std::sin(std::numbers::pi_v<float> * u);
            rect->localScale = {s, s, 1};
        } else {
            // Three full swings that fade out: the first peak, at u = 1/12, is 12 * 11/12 = 11,
            // and the factor (1 - u) brings the item back upright.
            rect->localRotationZ = 12 * std::sin(2 * std::numbers::pi_v<float> * 3 * u) * (1 - u);
        }
    }
    // A negative time means no animation is running; it is set only after the final pose has been
    // applied.
    if (u >= 1) clickedAt_ = -1;
}

}  // namespace Orvik::MiniGames
