/*
 * Keeps a list of enabled canvases per world, puts the root ones in drawing order, fits each root
 * to the screen and resolves canvas groups. OnEnable and OnDisable maintain the list that
 * RootCanvasesInOrder filters and sorts. UpdatePlacement takes its scale from ScaleFactor, which a
 * nested canvas passes on to its root. The group queries share one climb from an object to its
 * scene root, ForGroups.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/ui/draw_list.h"

namespace Engine {
namespace {
// Holds plain pointers, so an entry is valid only while OnDisable runs before its canvas goes
// away.
class CanvasRegistry final : public WorldSystem {
public:
    static CanvasRegistry& Of(World& world) {
        if (auto* r = world.GetSystem<CanvasRegistry>()) return *r;
        return world.AddSystem<CanvasRegistry>();
    }
    SystemPhase Phase() const override { return SystemPhase::UI; }
    std::vector<Canvas*> canvases;
};

// Sibling indices from the scene root down, led by the scene's place: comparing two of these
// orders objects as a walk of the scenes does.
std::vector<int> SceneOrder(const GameObject& object, const std::vector<Scene*>& scenes) {
    // Example: {0, 3, 1} is the child with index 1 of the root with index 3 in scene 0. A parent's
    // path is a prefix of its child's and so compares less. A scene missing from the list gets the
    // index past the last one and sorts after the others.
    std::vector<int> path;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) path.push_back(o->SiblingIndex());
    const auto scene = std::find(scenes.begin(), scenes.end(), object.GetScene());
    path.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

void Canvas::OnEnable() { CanvasRegistry::Of(GetWorld()).canvases.push_back(this); }
void Canvas::OnDisable() { std::erase(CanvasRegistry::Of(GetWorld()).canvases, this); }

std::vector<Canvas*> RootCanvasesInOrder(World& world) {
    std::vector<Canvas*> roots;
    // Looks the registry up without creating it, so a world that never enabled a canvas gets an
    // empty result.
    auto* registry = world.GetSystem<CanvasRegistry>();
    if (registry == nullptr) return roots;
    for (Canvas* c : registry->canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    if (roots.size() < 2) return roots;
    const std::vector<Scene*> scenes = world.LoadedScenes();
    // The paths are built once per canvas here, not in the comparator, which would climb the
    // hierarchy on every comparison.
    std::vector<std::pair<Canvas*, std::vector<int>>> keyed;
    for (Canvas* c : roots) keyed.emplace_back(c, SceneOrder(c->GetGameObject(), scenes));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].first;
    return roots;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Interpolating in log space keeps the scale symmetric: halving both ways gives 0.5.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Example: a 768 x 2048 screen against 1536 x 2048 has logs -1 and 0; a match of 0.5 gives
    // 2^-0.5, about 0.71.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match)));
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        // RootOf returns the topmost canvas, which has none above it, so this recursion goes one
        // step deep.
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
    // Keeps overwriting the result on the way up, so the highest canvas wins, and the object's own
    // counts too.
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
    // The size is in canvas units, so that size times scale covers the screen: 768 x 1024 at scale
    // 0.5 becomes 1536 x 2048.
    rt->sizeDelta = screen / scale;
    rt->SetRootRect({0, 0, screen.x, screen.y});
}

namespace {
template <class F>
void ForGroups(const GameObject& object, F&& visit) {
    // Goes from the object upwards until `visit` returns false. The ignoreParentGroups test comes
    // after the visit, so a group that ignores its parents still counts itself.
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
