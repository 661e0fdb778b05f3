/*
 * Carries a card from dealing to being turned back or removed, keeping its state apart from its
 * motion. A click shows the face and hands the card to the game; InitializeReset then sets a
 * delay, and OnUpdate turns the card back or removes it once that has run out. Animate runs in the
 * late update, so it sees the frame's changes, and starts a flip whenever the face differs from
 * what it last showed.
 */
#include "minigames/puzzles/memory/memory_card.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Orvik::MiniGames {

void MemoryCard::Initialize(MemoryGame& game, const CardCategory& category, const Engine::SpritePtr& backSprite) {
    if (Engine::Image* back = Back.Get()) {
        back->sprite = backSprite;
        back->color = Engine::Color::White();
    }
    linkedGame = game;
    linkedCategory_ = category;
    if (Engine::Image* face = categoryimage.Get()) {
        face->sprite = category.CategorySprite;
        face->GetGameObject().SetActive(false);
    }
    // The face was just hidden, so shownFaceUp_ must be false too, or the next Animate would play
    // a flip on a freshly dealt card.
    removed_ = shownFaceUp_ = turning_ = shaking_ = fading_ = false;
}

bool MemoryCard::IsFaceUp() const {
    const Engine::Image* face = categoryimage.Get();
    return face && face->GetGameObject().ActiveSelf();
}

void MemoryCard::ClickOnCard() {
    MemoryGame* game = linkedGame.Get();
    if (game == nullptr || game->State() != GameState::PLAY) return;
    // A card already turned up must not be handed to the game twice.
    if (hadBeenClick) return;
    // No more than one set's worth of cards face up until some are turned back or removed.
    if (game->CliksOnCards() >= game->CardsPerCategory) return;
    hadBeenClick = true;
    if (Engine::Image* face = categoryimage.Get()) face->GetGameObject().SetActive(true);
    game->AddFlipCard(*this);
}

// With reset false the delay leads to nothing, even if remove is true, because OnUpdate tests
// mustBeReset first.
void MemoryCard::InitializeReset(float delay, bool reset, bool remove) {
    displayDelay = delay;
    mustBeReset = reset;
    mustBeRemoved = remove;
    starTime = Time().time;
}

void MemoryCard::ResetCard() {
    if (Engine::Image* face = categoryimage.Get()) face->GetGameObject().SetActive(false);
    mustBeReset = false;
    hadBeenClick = false;
}

void MemoryCard::RemoveCard() {
    ResetCard();
    if (auto* button = GetComponent<Engine::Button>()) button->SetInteractable(false);
    if (auto* own = GetComponent<Engine::Image>()) own->color = Engine::Color::Clear();
    mustBeRemoved = false;
    // Keeps Animate from treating the face hidden by ResetCard as a flip to play.
    removed_ = true;
    turning_ = shaking_ = false;
    if (Engine::Image* copy = glow.Get(); copy && categoryimage) {
        copy->sprite = categoryimage->sprite;
        copy->GetGameObject().SetActive(true);
        fading_ = true;
        fadeStart_ = Time().time;
    }
}

void MemoryCard::Shake() {
    shaking_ = true;
    shakeStart_ = Time().time;
}

void MemoryCard::OnUpdate() {
    if (!mustBeReset || Time().time <= starTime + displayDelay) return;
    // Frees the click allowance that ClickOnCard checks, so new cards can be turned.
    if (MemoryGame* game = linkedGame.Get()) game->SetCliksOnCards(0);
    if (mustBeRemoved)
        RemoveCard();
    else
        ResetCard();
}

void MemoryCard::OnLateUpdate() { Animate(); }

// The flip narrows the card to its edge showing the side it leaves, then widens it showing the
// side it turns to; only the look changes, the face image's own state is the game's.
void MemoryCard::Animate() {
    const double now = Time().time;
    const bool up = IsFaceUp();
    if (!removed_ && up != shownFaceUp_) {
        shownFaceUp_ = up;
        turning_ = true;
        turnStart_ = now;
    }
    auto* rect = GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return;
    float width = 1;
    bool closing = false;
    if (turning_) {
        const float u = static_cast<float>((now - turnStart_) / kTurnSeconds);
        if (u >= 1) {
            turning_ = false;
        } else {
            // The width goes from 1 to 0 at half time and back to 1; a quarter of the way through
            // it is about 0.71. The floor of 0.02 keeps the scale from reaching zero.
            width = std::max(0.02f, std::abs(std::cos(std::numbers::pi_v<float> * u)));
            closing = u < 0.5f;
        }
    }
    rect->localScale = {width, 1, 1};
    // When turning up, the face is already active, so it is made transparent until the card is
    // edge-on. When turning down it is already inactive, so the back wears the category's picture
    // for that first half.
    if (Engine::Image* face = categoryimage.Get()) face->color.a = closing && shownFaceUp_ ? 0.0f : 1.0f;
    if (Engine::Image* back = Back.Get())
        back->overrideSprite = closing && !shownFaceUp_ && categoryimage ? categoryimage->sprite : nullptr;
    float angle = 0;
    if (shaking_) {
        const float u = static_cast<float>((now - shakeStart_) / kShakeSeconds);
        // Three full swings whose reach of 6 shrinks steadily to 0: a quarter of the way through,
        // the angle is -6 * 0.75 = -4.5.
        if (u >= 1)
            shaking_ = false;
        else
            angle = 6 * std::sin(2 * std::numbers::pi_v<float> * 3 * u) * (1 - u);
    }
    rect->localRotationZ = angle;
    if (fading_) {
        Engine::Image* copy = glow.Get();
        const float u = static_cast<float>((now - fadeStart_) / kFadeSeconds);
        if (copy == nullptr || u >= 1) {
            fading_ = false;
            if (copy) copy->GetGameObject().SetActive(false);
        } else if (auto* glowRect = copy->GetComponent<Engine::RectTransform>()) {
            // Halfway through, the copy is at 1.15 times its size and still 75% opaque, so most of
            // the fading comes late.
            const float grow = 1 + 0.3f * u;
            glowRect->localScale = {grow, grow, 1};
            copy->color = Engine::Color{1, 1, 1, 1 - u * u};
        }
    }
}

}  // namespace Orvik::MiniGames
