// A bar laid between two points: the lines a finger draws between two pictures and the corridors
// of a figure to trace are both rectangles centred between their ends and turned along them.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {

// The signed angle in degrees from the x axis to (to - from): acos of the clamped normalised dot
// product, 0 when the two lengths multiply to less than 1e-15, negative when `to` lies below
// `from`.
float AngleBetweenToVector(Engine::Vector2 from, Engine::Vector2 to);

// Lays `bar` (centred anchors, in its parent's local space) from `from` to `to`: centred on their
// midpoint, turned by AngleBetweenToVector, `thickness` high and as long as the straight distance
// plus `extra` (the bar then reaches both ends whatever its angle; a diagonal measured by its
// larger side alone would stop short of them).
void LayBar(Engine::RectTransform& bar, Engine::Vector2 from, Engine::Vector2 to, float thickness, float extra = 0);

}  // namespace Rovanter
