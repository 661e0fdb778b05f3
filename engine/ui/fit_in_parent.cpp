#include "engine/ui/fit_in_parent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace Engine {

float ScaleToFitParent::ScaleFor(Vector2 parentSize, Vector2 contentSize, Vector2 margin) {
    if (contentSize.x <= 0 || contentSize.y <= 0) return 1;
    const float sx = (parentSize.x - 2 * margin.x) / contentSize.x, sy = (parentSize.y - 2 * margin.y) / contentSize.y;
    // A parent smaller than its margins still shows the window, tiny rather than turned over.
    return std::clamp(std::min(sx, sy), 0.05f, 1.0f);
}

void ScaleToFitParent::Fit() {
    auto* rt = GetComponent<RectTransform>();
    const RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    const RectTransform* window = content.Get();
    if (rt == nullptr || parent == nullptr || window == nullptr) return;
    const Vector2 parentSize = parent->rect().size();
    const Vector2 need = window->rect().size() + Vector2{0, extraHeight};
    const float s = ScaleFor(parentSize, need, margin);
    // Filling the parent at 1/s of its size and scaled by s, the object covers the parent exactly.
    const Vector2 sizeDelta = parentSize * (1 / s) - parentSize;
    if (std::fabs(rt->localScale.x - s) < 1e-4f && std::fabs(rt->sizeDelta.x - sizeDelta.x) < 0.01f &&
        std::fabs(rt->sizeDelta.y - sizeDelta.y) < 0.01f)
        return;
    rt->SetAnchors({0, 0}, {1, 1});
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = sizeDelta;
    rt->localScale = {s, s, 1};
}

}  // namespace Engine
