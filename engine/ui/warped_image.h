// A picture drawn on any convex quadrilateral in perspective: a poster seen at an angle, a video
// laid on a printed picture the camera sees. The texture is not split along one diagonal (two
// triangles would bend straight lines at the seam); a grid of vertices is placed by the
// homography of the quad, so lines of the picture stay straight and its far side stays smaller.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Engine {

struct DrawList;
struct UIVisit;

class WarpedImage : public Cloneable<WarpedImage, Graphic> {
public:
    TexturePtr texture;  // none: the quad is filled with `color`
    // Where the texture's top-left, top-right, bottom-right and bottom-left corners go, in the
    // local space of this object's rectangle (y up). A crossed or flat quad draws nothing.
    std::array<Vector2, 4> corners{Vector2{0, 100}, {100, 100}, {100, 0}, {0, 0}};
    int subdivisions = 8;  // grid cells a side; clamped to 1..32

    // Places the corners and moves this object's rectangle onto their bounding box, so that
    // touches land where the picture is seen. `corners` are in the parent's local space.
    void SetCornersInParent(const std::array<Vector2, 4>& inParent);
};

// The draw list's mesh for one warped image.
void AppendWarpedImage(DrawList& out, const WarpedImage& image, const UIVisit& visit);

}  // namespace Engine
