/*
 * Plays one short animation at a time on a rectangle and brings it back to rest, and tints a drawn
 * disc byte by byte. Shake and Pop stop the running routine and settle the rectangle before
 * starting anew, because a stopped routine never reaches its own Settle.
 */
#include "minigames/framework/touch_feedback.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/render/shapes.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::MiniGames {

// An object not on screen (yet) has nothing to show: it keeps its rest pose.
void TouchFeedback::Shake() {
    StopAllRoutines();
    Settle();
    if (IsActiveAndEnabled()) StartRoutine(Play(true));
}

void TouchFeedback::Pop() {
    StopAllRoutines();
    Settle();
    if (IsActiveAndEnabled()) StartRoutine(Play(false));
}

void TouchFeedback::OnDisable() { Settle(); }

void TouchFeedback::Settle() {
    playing_ = false;
    if (auto* rt = GetComponent<Engine::RectTransform>()) {
        rt->localRotationZ = 0;
        rt->localScale = {1, 1, 1};
    }
}

// k runs from 0 towards 1 over the duration. With the default fields the shake makes three swings
// that fade out, standing at 6 * 11/12 = 5.5 degrees when k is 1/12; the pop is half a sine wave,
// largest at k = 0.5 with a scale of 1.12.
Engine::Routine TouchFeedback::Play(bool shake) {
    playing_ = true;
    const float duration = shake ? shakeSeconds : popSeconds;
    for (float t = 0; t < duration; t += Time().deltaTime) {
        if (auto* rt = GetComponent<Engine::RectTransform>()) {
            const float k = t / duration;
            if (shake) {
                rt->localRotationZ = shakeDegrees * (1 - k) * std::sin(k * 6.2831853f * 3);
            } else {
                const float s = 1 + (popScale - 1) * std::sin(k * 3.1415927f);
                rt->localScale = {s, s, 1};
            }
        }
        co_await Engine::NextFrame{};
    }
    Settle();
}

TouchFeedback& FeedbackOf(Engine::GameObject& object) {
    if (auto* f = object.GetComponent<TouchFeedback>()) return *f;
    return object.AddComponent<TouchFeedback>();
}

Engine::SpritePtr TintedDisc(int diameter, Engine::Color color, int ring) {
    const Engine::SpritePtr white = Engine::Shapes::Disc(diameter, ring);
    const Engine::Texture& source = *white->texture;
    auto texture = std::make_shared<Engine::Texture>(source.Width(), source.Height());
    auto out = texture->MutablePixels();
    auto in = source.Pixels();
    const float tint[4] = {color.r, color.g, color.b, color.a};
    // i % 4 picks the channel: a byte of 255 with a tint of 0.5 becomes 128. Tints must stay
    // within 0 to 1 to fit the byte.
    for (size_t i = 0; i < in.size(); ++i) out[i] = static_cast<std::uint8_t>(std::lround(in[i] * tint[i % 4]));
    return Engine::Sprite::FromTexture(texture);
}

}  // namespace Orvik::MiniGames
