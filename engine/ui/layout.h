// Automatic layout: vertical, horizontal and grid groups place their children; layout elements
// override a child's min, preferred and flexible sizes; a content size fitter sizes its own
// rectangle from its content (lists in scroll views). The UI system rebuilds every frame after
// the late updates; LayoutRebuilder::ForceRebuildLayoutImmediate applies it at once.
// Enabled groups and fitters keep themselves in a list of the world's, and the frame's rebuild
// visits that list (outer objects first) rather than walking every object of every canvas.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_roles.h"

namespace Engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutElement : public Cloneable<LayoutElement> {
public:
    LayoutElement() { AddRole(UiRole::LayoutElement); }
    bool ignoreLayout = false;
    // -1 leaves the value to the content.
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
public:
    LayoutGroup() { AddRole(UiRole::LayoutGroup); }
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The children that take part: active, with a rectangle, not ignoring layout.
    std::vector<RectTransform*> LayoutChildren() const;
    virtual LayoutSizes CalculateSizes(int axis) const = 0;
    virtual void SetLayout() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Places a child from the parent's top-left corner: x right, y down.
    static void PlaceChild(RectTransform& child, int axis, float position, float size);
    float AlignmentOffset(int axis, float contentSize) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    LayoutSizes CalculateSizes(int axis) const override;
    void SetLayout() override;

protected:
    virtual bool IsVertical() const = 0;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
protected:
    bool IsVertical() const override { return true; }
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    LayoutSizes CalculateSizes(int axis) const override;
    void SetLayout() override;
    // Columns and rows the current rectangle gives for n children.
    void GridShape(int n, int& columns, int& rows) const;
};

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
public:
    ContentSizeFitter() { AddRole(UiRole::SizeFitter); }
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Sizes of an object along an axis (0 horizontal, 1 vertical) as a parent layout sees it.
LayoutSizes GetLayoutSizes(const GameObject& object, int axis);

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform& root);
void RebuildAll(World& world);
}  // namespace LayoutRebuilder

}  // namespace Engine
