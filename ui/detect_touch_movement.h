// Two-finger gesture measurement shared by every gesture component: how far the two fingers
// moved apart and how much their line turned since the previous frame. The results are static
// and overwritten by each Calculate(); a caller reads them right after its own call.
#pragma once

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace Orvik::Utility {

class DetectTouchMovement {
public:
    static constexpr float pinchTurnRatio = 1.5707964f;
    static constexpr float minTurnAngle = 0;
    static constexpr float pinchRatio = 1;
    static constexpr float minPinchDistance = 0;
    static constexpr float panRatio = 1;
    static constexpr float minPanDistance = 0;

    static inline float turnAngleDelta = 0;      // degrees x pi/2
    static inline float turnAngle = 0;           // degrees
    static inline float pinchDistanceDelta = 0;  // screen pixels
    static inline float pinchDistance = 0;       // screen pixels

    // From the current world's touches.
    static void Calculate();
    static void Calculate(const Engine::Input& input);

    // Angle of `to` seen from `from`, degrees in [0, 360), counter-clockwise from the x axis.
    static float Angle(Engine::Vector2 from, Engine::Vector2 to);
    // Shortest signed turn from `from` to `to`, degrees in (-180, 180].
    static float DeltaAngle(float from, float to);
};

// Touches still on the screen: a touch reported in its ended or cancelled phase is already
// lifted. Gesture routines end on this count, so a new press in the very next frame (even with
// the same finger id) starts a new gesture instead of continuing the finished one.
int LiveTouchCount(const Engine::Input& input);

}  // namespace Orvik::Utility
