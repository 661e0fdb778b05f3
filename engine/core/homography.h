// A plane-to-plane perspective mapping (a 3 x 3 matrix acting on homogeneous points), the way a
// flat picture seen by a camera lands on the screen. The tracker reports one per image target;
// the drawing of content on a target uses it to place every vertex of a subdivided quad, so that
// the texture follows the perspective instead of bending along the quad's diagonal.
#pragma once

#include <array>
#include <cmath>
#include <optional>

#include "engine/core/math.h"

namespace Engine {

struct Homography {
    // Row-major; Apply((x, y)) = ((m0 x + m1 y + m2) / w, (m3 x + m4 y + m5) / w), w = m6 x + m7 y + m8.
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    Vector2 Apply(Vector2 p) const {
        const double x = p.x, y = p.y;
        const double w = m[6] * x + m[7] * y + m[8];
        const double s = std::fabs(w) > 1e-12 ? 1.0 / w : 0.0;
        return {static_cast<float>((m[0] * x + m[1] * y + m[2]) * s), static_cast<float>((m[3] * x + m[4] * y + m[5]) * s)};
    }

    // The mapping that takes the unit square's corners (0,0), (1,0), (1,1), (0,1) to q[0..3], in
    // that order. None when the four points do not make a proper quadrilateral (three in a line,
    // a crossed quad): no perspective of a flat picture gives those.
    static std::optional<Homography> SquareToQuad(const std::array<Vector2, 4>& q) {
        const double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y;
        const double x2 = q[2].x, y2 = q[2].y, x3 = q[3].x, y3 = q[3].y;
        const double dx1 = x1 - x2, dy1 = y1 - y2, dx2 = x3 - x2, dy2 = y3 - y2;
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        const double det = dx1 * dy2 - dx2 * dy1;
        if (std::fabs(det) < 1e-9) return std::nullopt;
        const double g = (sx * dy2 - dx2 * sy) / det;
        const double h = (dx1 * sy - sx * dy1) / det;
        Homography out;
        out.m = {x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
        // A crossed or folded quad has a corner whose w is not positive: part of the square
        // would be drawn behind the viewer.
        for (const Vector2 c : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}})
            if (out.m[6] * c.x + out.m[7] * c.y + out.m[8] <= 1e-9) return std::nullopt;
        return out;
    }
};

}  // namespace Engine
