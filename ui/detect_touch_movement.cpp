/*
 * Derives pinch and turn from the two touches of a single frame. The previous positions are
 * rebuilt by subtracting each touch's delta, so nothing has to be remembered between calls. Every
 * call clears the static results first, so a frame without a gesture reads as zeros.
 */
#include "ui/detect_touch_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace Orvik::Utility {
using Engine::TouchPhase;
using Engine::Vector2;

void DetectTouchMovement::Calculate() {
    pinchDistance = pinchDistanceDelta = turnAngle = turnAngleDelta = 0;
    if (Engine::World* world = Engine::World::Current()) Calculate(world->input);
}

void DetectTouchMovement::Calculate(const Engine::Input& input) {
    pinchDistance = pinchDistanceDelta = turnAngle = turnAngleDelta = 0;
    // Exactly two touches are needed: a third finger also leaves all results at zero.
    if (input.TouchCount() != 2) return;
    const Engine::Touch& a = input.GetTouch(0);
    const Engine::Touch& b = input.GetTouch(1);
    if (a.phase != TouchPhase::Moved && b.phase != TouchPhase::Moved) return;

    const Vector2 previousA = a.position - a.deltaPosition, previousB = b.position - b.deltaPosition;
    pinchDistance = Vector2::Distance(a.position, b.position);
    pinchDistanceDelta = pinchDistance - Vector2::Distance(previousA, previousB);
    if (pinchDistanceDelta == 0) pinchDistance = pinchDistanceDelta = 0;

    turnAngle = Angle(a.position, b.position);
    // A line turning from 350 to 10 degrees gives 20, which the ratio then scales to about 31.4.
    turnAngleDelta = DeltaAngle(Angle(previousA, previousB), turnAngle);
    if (turnAngleDelta != 0) turnAngleDelta *= pinchTurnRatio;
    else turnAngle = turnAngleDelta = 0;
}

int LiveTouchCount(const Engine::Input& input) {
    int live = 0;
    for (const auto& t : input.Touches()) live += t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    return live;
}

float DetectTouchMovement::Angle(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
    // Two fingers on the same point have no direction, and dividing by their distance would fail.
    if (length < 1e-15) return 0;
    const double cosine = std::clamp(static_cast<double>(d.x) / length, -1.0, 1.0);
    const float angle = static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
    // acos covers only 0 to 180, so directions below the x axis are mirrored: straight down gives
    // 90, returned as 270.
    return d.y < 0 ? 360 - angle : angle;
}

float DetectTouchMovement::DeltaAngle(float from, float to) {
    // From 350 to 10 the remainder is -340, and adding 360 gives the short way, 20.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    else if (delta <= -180) delta += 360;
    return delta;
}

}  // namespace Orvik::Utility
