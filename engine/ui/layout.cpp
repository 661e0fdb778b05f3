/*
 * Sizes and places UI rectangles according to the layout components on their objects. Enabled
 * groups and fitters are kept in a registry for each world, and RebuildAll goes through it from
 * the outermost objects inward, handling an object once per pass. Sizes are gathered upward:
 * GetLayoutSizes asks an object's group, which asks the same of its children. Positions go
 * downward: a group's SetLayout divides its rectangle and hands each child's share to PlaceChild.
 * This is why a parent must be laid out before its children, and an object's fitter must run
 * before its group.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace Engine {
namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

void Apply(GameObject& o) {
    // The fitter sizes this rectangle first, then the group places children inside it.
    bool any = false;
    // A cheap first scan, so that objects without layout components skip both passes below.
    for (const auto& c : o.Components()) any = any || c->HasRole(UiRole::LayoutAny);
    if (!any) return;
    for (const auto& c : o.Components())
        if (c->HasRole(UiRole::SizeFitter) && c->IsActiveAndEnabled()) static_cast<ContentSizeFitter*>(c.get())->Fit();
    for (const auto& c : o.Components())
        if (c->HasRole(UiRole::LayoutGroup) && c->IsActiveAndEnabled()) static_cast<LayoutGroup*>(c.get())->SetLayout();
}

// The enabled layout components of a world, in the order they were enabled.
class LayoutRegistry final : public WorldSystem {
public:
    static LayoutRegistry& Of(World& world) {
        if (auto* r = world.GetSystem<LayoutRegistry>()) return *r;
        return world.AddSystem<LayoutRegistry>();
    }
    SystemPhase Phase() const override { return SystemPhase::UI; }
    // The order number only grows, so a component that is disabled and enabled again goes behind
    // those already registered.
    void Add(Component* c) { entries.push_back({c, next++}); }
    void Remove(Component* c) {
        std::erase_if(entries, [&](const auto& e) { return e.component == c; });
    }
    struct Entry {
        Component* component;
        std::uint64_t order;
    };
    // These are plain pointers that own nothing; OnDisable has to take a component out before it
    // goes away.
    std::vector<Entry> entries;
    std::uint64_t next = 0;
};

// Lays out an object before its children, so each child sees its final rectangle. An inactive
// object ends the walk for its whole subtree.
void RebuildTree(GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    Apply(o);
    for (size_t i = 0; i < o.Children().size(); ++i) RebuildTree(*o.Children()[i]);
}
}  // namespace

void LayoutGroup::OnEnable() { LayoutRegistry::Of(GetWorld()).Add(this); }
void LayoutGroup::OnDisable() { LayoutRegistry::Of(GetWorld()).Remove(this); }
void ContentSizeFitter::OnEnable() { LayoutRegistry::Of(GetWorld()).Add(this); }
void ContentSizeFitter::OnDisable() { LayoutRegistry::Of(GetWorld()).Remove(this); }

// Collects the min, preferred and flexible size of an object along one axis (0 is width, 1 is
// height). The first enabled group decides; without one, the largest preferred size among the
// enabled graphics is taken. An enabled LayoutElement then overrides single values, where a
// negative number means not set.
LayoutSizes GetLayoutSizes(const GameObject& object, int axis) {
    LayoutSizes s;
    bool fromGroup = false;
    for (auto* g : object.GetComponents<LayoutGroup>())
        if (g->IsActiveAndEnabled()) {
            s = g->CalculateSizes(axis);
            fromGroup = true;
            break;
        }
    if (!fromGroup) {
        for (auto* gr : object.GetComponents<Graphic>())
            if (gr->IsActiveAndEnabled()) s.preferred = std::max(s.preferred, Get(gr->PreferredSize(), axis));
    }
    if (const auto* e = object.GetComponent<LayoutElement>(); e && e->IsActiveAndEnabled()) {
        const float mn = axis == 0 ? e->minWidth : e->minHeight;
        const float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    // Keeps preferred from falling below min, which the sharing of space in SetLayout relies on:
    // min 120 with preferred 80 becomes 120.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : GetGameObject().Children()) {
        // A child's own flag is tested, not the whole hierarchy, so an inactive parent does not
        // make its children count as absent.
        if (!child->ActiveSelf()) continue;
        // Role bits instead of casts: this runs for every child of every group, every frame.
        RectTransform* rt = nullptr;
        const LayoutElement* element = nullptr;
        for (const auto& c : child->Components()) {
            if (c->HasRole(UiRole::Rect) && rt == nullptr) rt = static_cast<RectTransform*>(c.get());
            if (c->HasRole(UiRole::LayoutElement) && element == nullptr) element = static_cast<const LayoutElement*>(c.get());
        }
        const bool ignored = element != nullptr && element->IsEnabled() && element->ignoreLayout;
        if (rt == nullptr || ignored) continue;
        out.push_back(rt);
    }
    return out;
}

// Takes a distance from the parent's left or top edge and converts it to an anchored position,
// which refers to the child's pivot. Y grows upward, so vertical distances turn negative: position
// 10, size 40 and pivot 0.5 give -10 - 20 = -30.
void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
    }
}

float LayoutGroup::AlignmentOffset(int axis, float contentSize) const {
    const auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return 0;
    const Rect r = rt->rect();
    const float available = axis == 0 ? r.width - padding.horizontal() : r.height - padding.vertical();
    // Alignment values run row by row, three to a row: value 5 gives 5 % 3 = 2 (right) and 5 / 3 =
    // 1 (middle).
    const int a = static_cast<int>(childAlignment);
    const float fraction = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;  // left/top 0, centre 0.5, right/bottom 1
    // With a width of 300, paddings of 10 and centred content of 200, the offset is 10 + (280 -
    // 200) * 0.5 = 50. Content larger than the space gives a negative remainder, so when centred
    // it overflows evenly on both sides.
    return (axis == 0 ? padding.left : padding.top) + (available - contentSize) * fraction;
}

// ---------------------------------------------------------------- horizontal / vertical

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) const {
    // True when this axis is the one the children are stacked on. Sizes add up along it, while
    // across it the largest child decides.
    const bool along = (axis == 1) == IsVertical();
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes total;
    auto children = LayoutChildren();
    for (auto* c : children) {
        LayoutSizes s = GetLayoutSizes(c->GetGameObject(), axis);
        // A child whose size the group does not control counts with its current sizeDelta as both
        // min and preferred. PlaceChild joins the anchors, so after the first placement sizeDelta
        // equals the real size.
        if (!control) s.min = s.preferred = Get(c->sizeDelta, axis), s.flexible = 0;
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        if (along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    const float pad = axis == 0 ? static_cast<float>(padding.horizontal()) : static_cast<float>(padding.vertical());
    // There is one gap fewer than there are children, and none across the stacking axis.
    const float gaps = along && children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0;
    total.min += pad + gaps;
    total.preferred += pad + gaps;
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const auto children = LayoutChildren();
    const Rect r = rt->rect();
    // Widths are placed before heights, because a child's height may depend on its width, as with
    // a grid that wraps its cells.
    for (int axis = 0; axis < 2; ++axis) {
        const bool along = (axis == 1) == IsVertical();
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        const float available = axis == 0 ? r.width - padding.horizontal() : r.height - padding.vertical();
        if (!along) {
            for (auto* c : children) {
                LayoutSizes s = GetLayoutSizes(c->GetGameObject(), axis);
                float size = Get(c->rect().size(), axis);
                // Across the stacking axis a controlled child fills the space if it expands or is
                // flexible, but never goes below its min. Otherwise it stays between min and
                // preferred: 50 to 120 in a space of 200 gives 120.
                if (control) size = (expand || s.flexible > 0) ? std::max(s.min, available) : Mathf::Clamp(available, s.min, s.preferred);
                const int a = static_cast<int>(childAlignment);
                const float fraction = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
                const float start = (axis == 0 ? padding.left : padding.top) + (available - size) * fraction;
                PlaceChild(*c, axis, start, size);
            }
            continue;
        }
        const LayoutSizes total = CalculateSizes(axis);
        const float pad = axis == 0 ? static_cast<float>(padding.horizontal()) : static_cast<float>(padding.vertical());
        const float inner = available + pad;  // CalculateSizes includes the padding
        // Space is shared in two stages. Up to the preferred total, all children grow from min to
        // preferred by the same fraction; beyond it, the surplus is split by flexible weight. Two
        // children of min 50 and preferred 100, without padding or spacing, get 75 each in 150
        // (fraction 0.5). In 300 with weights of 1 the share is 100 / 2 = 50, so each gets 150.
        float minToPreferred = 0, flexibleShare = 0;
        if (total.preferred > total.min && inner < total.preferred)
            minToPreferred = Mathf::Clamp01((inner - total.min) / (total.preferred - total.min));
        else if (inner >= total.preferred)
            minToPreferred = 1;
        if (inner > total.preferred && total.flexible > 0) flexibleShare = (inner - total.preferred) / total.flexible;

        // Children that leave room unfilled are aligned as a block.
        float used = 0;
        std::vector<float> sizes;
        for (auto* c : children) {
            LayoutSizes s = GetLayoutSizes(c->GetGameObject(), axis);
            float size;
            if (control) {
                // Must match the same step in CalculateSizes, since flexibleShare was divided by a
                // total that counts this weight.
                if (expand) s.flexible = std::max(s.flexible, 1.0f);
                size = Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * flexibleShare;
            } else {
                size = Get(c->rect().size(), axis);
                // CalculateSizes gave this child a weight of 1, so its slot grows by exactly one
                // share.
                if (expand && flexibleShare > 0) size += flexibleShare;
            }
            sizes.push_back(size);
            used += size;
        }
        if (children.size() > 1) used += spacing * static_cast<float>(children.size() - 1);
        float position = AlignmentOffset(axis, used);
        for (size_t i = 0; i < children.size(); ++i) {
            float size = sizes[i];
            float place = position;
            if (!control && expand && flexibleShare > 0) {
                // Uncontrolled children keep their size, centred in their expanded slot.
                const float own = Get(children[i]->rect().size(), axis);
                // Two children of 100 in a space of 300 have slots of 150, so each is moved in by
                // 25.
                place += (size - own) / 2;
                PlaceChild(*children[i], axis, place, own);
            } else {
                PlaceChild(*children[i], axis, place, size);
            }
            // Advances by the slot, not by the child's own size, so a centred child does not shift
            // the ones after it.
            position += size + spacing;
        }
    }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    columns = rows = 1;
    if (n <= 0) {
        columns = rows = 0;
        return;
    }
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = (n + rows - 1) / rows;
    } else {
        const auto* rt = GetComponent<RectTransform>();
        const Rect r = rt ? rt->rect() : Rect{};
        // One spacing is added because n cells have only n - 1 gaps, and the small extra keeps an
        // exact fit from being rounded down. Width 320, cells of 100 and spacing 10 give 330 / 110
        // = 3 columns.
        const float width = r.width - padding.horizontal() + spacing.x + 0.001f;
        const float height = r.height - padding.vertical() + spacing.y + 0.001f;
        if (startAxis == Axis::Horizontal) {
            // The lower bound on the divisor avoids dividing by zero for empty cells, and at least
            // one column remains however narrow the rectangle is.
            columns = std::max(1, static_cast<int>(std::floor(width / std::max(cellSize.x + spacing.x, 0.001f))));
            columns = std::min(columns, n);
            rows = (n + columns - 1) / columns;
        } else {
            rows = std::max(1, static_cast<int>(std::floor(height / std::max(cellSize.y + spacing.y, 0.001f))));
            rows = std::min(rows, n);
            columns = (n + rows - 1) / rows;
        }
    }
}

LayoutSizes GridLayoutGroup::CalculateSizes(int axis) const {
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = 0, rows = 0;
    // The width must not come from GridShape, which may read the current rectangle, the very value
    // a fitter is about to set. Without a constraint the grid aims for a square: 10 children give
    // ceil(3.16) = 4 columns.
    if (axis == 0) {
        // Preferred width: as many columns as the constraint asks (or the children, flexible).
        columns = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
                  : constraint == Constraint::FixedRowCount  ? (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount)
                                                             : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        const float w = padding.horizontal() + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
        return {w, w, 0};
    }
    // The height does depend on the current width when columns wrap, so the width has to be
    // settled before this is asked.
    GridShape(n, columns, rows);
    const float h = padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {h, h, 0};
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    int columns = 0, rows = 0;
    GridShape(n, columns, rows);
    if (n == 0) return;
    const int cornerX = static_cast<int>(startCorner) % 2;  // 1: start from the right
    const int cornerY = static_cast<int>(startCorner) / 2;  // 1: start from the bottom
    // With fewer children than columns, only the used cells count: 2 children in 5 fixed columns
    // are aligned as a block 2 cells wide.
    const int cellsX = std::min(columns, n), cellsY = std::min(rows, n);
    const float blockW = cellsX * cellSize.x + (cellsX - 1) * spacing.x;
    const float blockH = cellsY * cellSize.y + (cellsY - 1) * spacing.y;
    const float startX = AlignmentOffset(0, blockW), startY = AlignmentOffset(1, blockH);
    for (int i = 0; i < n; ++i) {
        int x, y;
        // With 3 columns, child 4 lands at x = 1, y = 1 when rows are filled first.
        if (startAxis == Axis::Horizontal) x = i % columns, y = i / columns;
        else x = i / rows, y = i % rows;
        // Mirrors the cell within the block, so filling starts at the opposite side: of 3 cells, 0
        // becomes 2.
        if (cornerX == 1) x = cellsX - 1 - x;
        if (cornerY == 1) y = cellsY - 1 - y;
        PlaceChild(*children[static_cast<size_t>(i)], 0, startX + x * (cellSize.x + spacing.x), cellSize.x);
        PlaceChild(*children[static_cast<size_t>(i)], 1, startY + y * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---------------------------------------------------------------- fitter and rebuild

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    // The width is set first, so the height asked for next already reflects it, which a wrapping
    // grid needs.
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        const LayoutSizes s = GetLayoutSizes(GetGameObject(), axis);
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                      mode == FitMode::MinSize ? s.min : s.preferred);
    }
}

namespace LayoutRebuilder {
// Works on the subtree at once, without the registry, and unlike RebuildAll does not ask whether a
// canvas shows it.
void ForceRebuildLayoutImmediate(RectTransform& root) { RebuildTree(root.GetGameObject()); }

void RebuildAll(World& world) {
    auto* registry = world.GetSystem<LayoutRegistry>();
    // The registry is created when the first layout component is enabled, so a world without one
    // has nothing to do.
    if (registry == nullptr || registry->entries.empty()) return;
    // Outer objects first: a group sizes its children before their own groups place theirs.
    struct Item {
        GameObject* object;
        int depth;
        std::uint64_t order;
    };
    std::vector<Item> items;
    items.reserve(registry->entries.size());
    for (const auto& e : registry->entries) {
        GameObject& o = e.component->GetGameObject();
        if (!o.ActiveInHierarchy()) continue;
        int depth = 0;
        for (const GameObject* p = o.Parent(); p != nullptr; p = p->Parent()) ++depth;
        items.push_back({&o, depth, e.order});
    }
    // Equal depths fall back to the order of enabling, which keeps the result the same from one
    // pass to the next.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth < b.depth : a.order < b.order; });
    // An object with both a group and a fitter has two entries, but Apply runs both at once, so
    // the second entry is skipped.
    std::vector<GameObject*> done;
    for (const Item& item : items) {
        if (std::find(done.begin(), done.end(), item.object) != done.end()) continue;
        done.push_back(item.object);
        // Only what a canvas shows is laid out.
        const Canvas* canvas = Canvas::RootOf(*item.object);
        if (canvas == nullptr || !canvas->IsActiveAndEnabled()) continue;
        Apply(*item.object);
    }
}
}  // namespace LayoutRebuilder

}  // namespace Engine
