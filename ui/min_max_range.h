// Two small helpers the action games share: a float range drawn uniformly (both ends included)
// and the counter-clockwise turn of a 2-vector by an angle in degrees.
#pragma once

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace Rovanter {

struct MinMaxRange {
    float rangeStart = 0;
    float rangeEnd = 0;
    float GetRandomValue() const { return Engine::Random::Range(rangeStart, rangeEnd); }
};

// Counter-clockwise by `degrees`.
inline Engine::Vector2 RotateVector(Engine::Vector2 v, float degrees) {
    const float r = degrees * Engine::Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Signed angle in degrees from `from` to `to`, counter-clockwise positive, in (-180, 180].
inline float SignedAngle(Engine::Vector2 from, Engine::Vector2 to) {
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * Engine::Mathf::Rad2Deg;
}

}  // namespace Rovanter
