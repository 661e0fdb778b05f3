#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Interpolating in log space keeps the scale symmetric: halving both ways gives 0.5.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match)));
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        const Canvas* root = RootOf(GetGameObject());
        return root ? root->ScaleFactor() : 1.0f;
    }
    const World* w = GetGameObject().GetWorld();
    if (w == nullptr) return 1;
    return ScaleFor({static_cast<float>(w->screen.width), static_cast<float>(w->screen.height)},
                    referenceResolution, matchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* p = GetGameObject().Parent(); p != nullptr; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::OnCreate() { UpdatePlacement(); }

void Canvas::UpdatePlacement() {
    if (!IsRootCanvas()) return;
    auto* rt = GetComponent<RectTransform>();
    const World* w = GetGameObject().GetWorld();
    if (rt == nullptr || w == nullptr) return;
    const float scale = ScaleFactor();
    const Vector2 screen{static_cast<float>(w->screen.width), static_cast<float>(w->screen.height)};
    rt->pivot = {0.5f, 0.5f};
    rt->localScale = {scale, scale, 1};
    rt->localRotationZ = 0;
    rt->sizeDelta = screen / scale;
    rt->SetRootRect({0, 0, screen.x, screen.y});
}

namespace {
template <class F>
void ForGroups(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!visit(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        ok = ok && g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        ok = ok && g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace Engine
