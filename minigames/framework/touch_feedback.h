// Small answers a game gives to a touch: a short shake when a move is refused, a pop when one is
// taken. Both move the rectangle by its scale and rotation only, so layout and anchors stay the
// game's, and a new answer replaces one still playing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace Orvik::MiniGames {

class TouchFeedback : public Engine::Cloneable<TouchFeedback> {
public:
    float shakeSeconds = 0.35f;
    float shakeDegrees = 6;
    float popSeconds = 0.25f;
    float popScale = 1.12f;

    // A refused move: the rectangle rocks side to side and settles.
    void Shake();
    // A taken move: the rectangle swells a little and comes back.
    void Pop();
    bool IsPlaying() const { return playing_; }

protected:
    void OnDisable() override;

private:
    Engine::Routine Play(bool shake);
    void Settle();
    bool playing_ = false;
};

// The feedback of an object, added on first use.
TouchFeedback& FeedbackOf(Engine::GameObject& object);

// A white shape drawn in code (disc or rounded square) tinted into its own texture, for pictures
// whose sprite is swapped (an indicator's states) rather than tinted by the image colour.
Engine::SpritePtr TintedDisc(int diameter, Engine::Color color, int ring = 0);

}  // namespace Orvik::MiniGames
