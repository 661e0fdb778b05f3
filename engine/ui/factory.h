// Building UI in code, the way scene builders author their layouts: a canvas, then panels,
// images, labels and buttons placed by anchors. Each helper returns the new object's
// RectTransform so placement reads in one line.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace Engine::UI {

// A root canvas (scaled from the reference resolution) as a new root object of the scene.
Canvas& CreateCanvas(Scene& scene, std::string name, Vector2 referenceResolution = Canvas::kPortrait, float match = 0.5f);
// A child with a rectangle placed at `anchor` (both anchors), `position` from it, `size`.
RectTransform& CreateRect(GameObject& parent, std::string name, Vector2 anchor = {0.5f, 0.5f},
                          Vector2 position = {0, 0}, Vector2 size = {100, 100});
// A child that fills its parent, inset by `inset` on every side.
RectTransform& CreateFill(GameObject& parent, std::string name, float inset = 0);
Image& AddImage(RectTransform& rect, Color color = Color::White(), SpritePtr sprite = nullptr);
// Gives an image rounded corners of `radius` canvas units (a nine-slice shape drawn in code).
Image& Rounded(Image& image, int radius);
Text& AddText(RectTransform& rect, std::string text, int fontSize = 48, TextAnchor alignment = TextAnchor::MiddleCenter,
              Color color = Color::Black());
// A button with a background image and a centred label child named "Text".
Button& CreateButton(GameObject& parent, std::string name, std::string label, Vector2 anchor, Vector2 position,
                     Vector2 size, Color background = Color::Rgba8(60, 130, 200), Color textColor = Color::White());
// A vertical scroll view: viewport with a mask, content with a vertical layout that grows with
// its children. Add children to the returned ScrollRect's content.
ScrollRect& CreateScrollView(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size);

}  // namespace Engine::UI
