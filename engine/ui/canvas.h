// Canvases and canvas groups. A root Canvas scales its reference resolution to the screen
// (1536 x 2048 portrait, 2048 x 1536 landscape) with a width/height match factor, so a layout
// authored once fits every phone. A CanvasGroup fades, disables or hides from touches a whole
// subtree; groups multiply down the hierarchy unless one ignores its parents.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_roles.h"

namespace Engine {

class Canvas : public Cloneable<Canvas> {
public:
    Vector2 referenceResolution{1536, 2048};
    float matchWidthOrHeight = 0.5f;  // 0: match width, 1: match height
    int sortingOrder = 0;

    static constexpr Vector2 kPortrait{1536, 2048};
    static constexpr Vector2 kLandscape{2048, 1536};

    float ScaleFactor() const;
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    // Places a root canvas on the screen; the UI system calls it every frame.
    void UpdatePlacement();
    bool IsRootCanvas() const;
    // The root canvas above an object, or none.
    static Canvas* RootOf(const GameObject& object);

protected:
    void OnCreate() override;
    // Enabled canvases keep themselves in a list of the world's, so finding the root canvases
    // each frame visits the canvases, not every object.
    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    CanvasGroup() { AddRole(UiRole::CanvasGroup); }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Effective values for an object: every enabled group on it and above it, up to one that
    // ignores its parents.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);
};

// Clips the drawing and the touches of its children to its own rectangle.
class Mask : public Cloneable<Mask> {
public:
    Mask() { AddRole(UiRole::Mask); }
    bool showMaskGraphic = true;
};

}  // namespace Engine
