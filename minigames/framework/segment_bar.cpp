/*
 * Turns a pair of end points into the centre, length and rotation of a thin rectangle, with LayBar
 * taking its rotation from AngleBetweenToVector.
 */
#include "minigames/framework/segment_bar.h"

#include <algorithm>
#include <cmath>

namespace Rovanter {

float AngleBetweenToVector(Engine::Vector2 from, Engine::Vector2 to) {
    const Engine::Vector2 d{to.x - from.x, to.y - from.y};
    const float lengths = std::sqrt(d.x * d.x + d.y * d.y);  // times the x axis' length, 1
    if (lengths < 1e-15f) return 0;
    const float cosine = std::clamp(d.x / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    // acos yields only 0 to 180, so y supplies the sign: (0,0) to (1,1) gives 45, to (1,-1) gives
    // -45.
    return to.y < from.y ? -angle : angle;
}

void LayBar(Engine::RectTransform& bar, Engine::Vector2 from, Engine::Vector2 to, float thickness, float extra) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    bar.anchoredPosition = {(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f};
    bar.sizeDelta = {std::sqrt(dx * dx + dy * dy) + extra, thickness};
    bar.localRotationZ = AngleBetweenToVector(from, to);
}

}  // namespace Rovanter
