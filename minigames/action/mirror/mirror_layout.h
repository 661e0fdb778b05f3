// Whether a mirror layout can be solved, and how: every mirror must end up lit, and each sends
// one beam only, so the lit objects form one chain from the source's first mirror through every
// mirror to the end point. A mirror can aim at an object when the straight line between them,
// within the beam's range, passes by every other object. Used when a scene is configured (an
// unwinnable layout is logged) and by the solver (the order to turn the mirrors in).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace Rovanter::Mirror {

struct LayoutObject {
    Engine::Vector2 centre;  // container units
    float radius = 0;        // what a beam hits
};

struct Layout {
    LayoutObject source;
    float sourceAngle = 0;  // degrees; the source does not turn
    std::vector<LayoutObject> mirrors;
    LayoutObject end;
    float range = 0;
};

// The mirror the source's beam meets first, or none (it meets nothing, or the end point first).
std::optional<int> FirstLit(const Layout& layout);
// The mirrors in the order the beam must light them (the end point after the last), or none
// when no turns light them all and the end point.
std::optional<std::vector<int>> SolveLayout(const Layout& layout);

}  // namespace Rovanter::Mirror
