#include <gtest/gtest.h>

#include "engine/core/homography.h"

namespace {

using Engine::Homography;
using Engine::Vector2;

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(Homography, TheUnitSquareLandsOnTheQuadAndItsCentreOnTheCrossingOfTheDiagonals) {
    const std::array<Vector2, 4> quads[] = {
        {Vector2{10, 20}, {110, 20}, {110, 70}, {10, 70}},      // a rectangle
        {Vector2{40, 0}, {60, 0}, {100, 100}, {0, 100}},        // a trapezoid: the road seen ahead
        {Vector2{0, 0}, {100, 30}, {90, 80}, {5, 120}},         // any convex quad
    };
    for (const auto& q : quads) {
        const auto h = Homography::SquareToQuad(q);
        ASSERT_TRUE(h.has_value());
        ExpectNear(h->Apply({0, 0}), q[0]);
        ExpectNear(h->Apply({1, 0}), q[1]);
        ExpectNear(h->Apply({1, 1}), q[2]);
        ExpectNear(h->Apply({0, 1}), q[3]);
        // Perspective keeps lines: the square's centre is where its diagonals cross, and so is
        // the quad's (not the mean of its corners, unless it is a parallelogram).
        const Vector2 p = q[0], r = q[2] - q[0], s = q[3] - q[1];
        const float t = ((q[1].x - p.x) * s.y - (q[1].y - p.y) * s.x) / (r.x * s.y - r.y * s.x);
        ExpectNear(h->Apply({0.5f, 0.5f}), p + r * t);
    }
}

TEST(Homography, ACrossedOrFlatQuadHasNoPerspective) {
    const std::array<Vector2, 4> bad[] = {
        {Vector2{0, 0}, {100, 100}, {100, 0}, {0, 100}},  // crossed (a bow tie)
        {Vector2{0, 0}, {50, 0}, {100, 0}, {150, 0}},     // all in one line
        {Vector2{0, 0}, {0, 0}, {0, 0}, {0, 0}},          // one point
    };
    for (const auto& q : bad) EXPECT_FALSE(Homography::SquareToQuad(q).has_value());
}

}  // namespace
