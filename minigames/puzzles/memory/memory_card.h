// One card of the memory game: a button whose own image shows the back, with the category's
// picture as a child shown while the card is face up. It turns with a short flip; a removed card
// fades out of a glowing copy and stays behind as an invisible, dead cell.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "minigames/puzzles/memory/memory_game.h"

namespace Orvik::MiniGames {

class MemoryCard : public Engine::Cloneable<MemoryCard> {
public:
    Engine::Ref<Engine::Image> Back;
    Engine::Ref<MemoryGame> linkedGame;
    Engine::Ref<Engine::Image> categoryimage;
    Engine::Ref<Engine::Image> glow;  // the copy a removed card fades out of
    bool mustBeReset = false;
    bool mustBeRemoved = false;
    double starTime = 0;
    float displayDelay = 0;
    bool hadBeenClick = false;

    const CardCategory& LinkedCategory() const { return linkedCategory_; }
    void Initialize(MemoryGame& game, const CardCategory& category, const Engine::SpritePtr& backSprite);
    // The card's button: the player's only input.
    void ClickOnCard();
    void InitializeReset(float delay, bool reset, bool remove);
    void ResetCard();
    void RemoveCard();
    // A card of the wrong category gives a short shake.
    void Shake();
    bool IsFaceUp() const;
    bool IsRemoved() const { return removed_; }
    // The flip, shake or fade is still playing.
    bool IsMoving() const { return turning_ || shaking_ || fading_; }

    static constexpr float kTurnSeconds = 0.24f;
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kFadeSeconds = 0.5f;

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void Animate();
    CardCategory linkedCategory_;
    bool removed_ = false;
    bool shownFaceUp_ = false;
    bool turning_ = false, shaking_ = false, fading_ = false;
    double turnStart_ = 0, shakeStart_ = 0, fadeStart_ = 0;
};

}  // namespace Orvik::MiniGames
