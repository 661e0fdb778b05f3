/*
 * Runs one coroutine per gesture, started by the first late update that sees a touch and guarded
 * by InputIsProcessing. Detect waits while exactly one finger is down, for at most ClickTime, then
 * stays in one branch: click, move, or pinch and turn. Each branch clears the flag as it ends,
 * which lets the next touch begin a new gesture.
 */
#include "ui/mobile_input_detector.h"

#include <cmath>
#include <cstdint>

#include "engine/core/world.h"
#include "ui/detect_touch_movement.h"

namespace Orvik::Utility {
using namespace Engine;

void MobileInputDetector::OnLateUpdate() {
    if (LiveTouchCount(GetWorld().input) >= 1 && !InputIsProcessing) {
        InputIsProcessing = true;
        StartRoutine(Detect());
    }
}

Routine MobileInputDetector::Detect() {
    const Input& input = GetWorld().input;
    // The world's unscaled clock stands for the wall clock, so a paused game still sees clicks
    // and a test drives it frame by frame.
    auto ticks = [this] { return static_cast<std::int64_t>(GetWorld().time.unscaledTime * 10'000'000.0); };
    const Vector2 start = input.GetTouch(0).position;
    const std::int64_t startTicks = ticks();
    // Ten million ticks make a second, so a ClickTime of 0.25 gives 2,500,000.
    const auto clickTicks = static_cast<std::int64_t>(static_cast<double>(ClickTime) * 10'000'000.0);

    while (LiveTouchCount(input) == 1 && ticks() - startTicks < clickTicks) co_await NextFrame{};

    if (LiveTouchCount(input) == 0) {
        OnClick.Invoke(start);
        InputIsProcessing = false;
        co_return;
    }
    // Reached with one finger still down after the wait, or with three or more; a second finger
    // added later does not switch to pinching.
    if (LiveTouchCount(input) != 2) {
        Vector2 previous = start;
        while (true) {
            if (LiveTouchCount(input) == 0) {
                InputIsProcessing = false;
                co_return;
            }
            const Vector2 at = input.GetTouch(0).position;
            if (Vector2::Distance(at, previous) > MoveThreshold) {
                OnMove.Invoke(at);
                previous = at;
            }
            co_await NextFrame{};
        }
    }
    PinchOrTurnBegun.Invoke();
    while (true) {
        if (LiveTouchCount(input) == 0) {
            PinchOrTurnEnded.Invoke();
            InputIsProcessing = false;
            co_return;
        }
        DetectTouchMovement::Calculate(input);
        // At most one event goes out per frame: a pinch above its threshold hides a turn.
        if (std::abs(DetectTouchMovement::pinchDistanceDelta) > PinchThreshold)
            OnPinch.Invoke(DetectTouchMovement::pinchDistanceDelta);
        else if (std::abs(DetectTouchMovement::turnAngleDelta) > TurnTreshold)
            OnTurn.Invoke(DetectTouchMovement::turnAngleDelta);
        co_await NextFrame{};
    }
}

}  // namespace Orvik::Utility
