// What the UI looks like this frame, as a flat list a front end can draw without knowing any
// widget: textured triangles (images, raw images, solid panels) and text commands, in drawing
// order, each with its screen clip rectangle. The same walk (WalkGraphics) serves hit testing,
// so what is touched is exactly what is seen.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class World;
class Graphic;
class Text;
class Canvas;

struct UIVisit {
    Graphic* graphic;
    std::optional<Rect> clip;  // screen rectangle the graphic is clipped to
    float alpha;               // product of the canvas groups above
    bool blocksRaycasts;
};

// Root canvases in drawing order (sorting order, then scene order).
std::vector<Canvas*> RootCanvasesInOrder(World& world);
// Every enabled graphic of active objects under root canvases, in drawing order.
void WalkGraphics(World& world, const std::function<void(const UIVisit&)>& visit);

struct UIVertex {
    Vector2 position;  // screen pixels, y up
    Vector2 uv;        // texture space, v = 0 at the top row
    Color color;
};

struct DrawCommand {
    enum class Kind { Mesh, Text };
    Kind kind = Kind::Mesh;
    Texture* texture = nullptr;  // none: untextured (solid colour)
    FilterMode filter = FilterMode::Bilinear;
    int firstIndex = 0, indexCount = 0;
    const Text* text = nullptr;  // for Kind::Text
    Affine2 matrix;              // label's local -> screen
    Rect localRect;              // label's rectangle in its local space
    Color color;
    std::optional<Rect> clip;
};

struct DrawList {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawCommand> commands;
    // Textures stay alive until the list is rebuilt even if a widget drops them meanwhile.
    std::vector<TexturePtr> keepAlive;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        keepAlive.clear();
    }
};

void BuildDrawList(World& world, DrawList& out);

}  // namespace Engine
