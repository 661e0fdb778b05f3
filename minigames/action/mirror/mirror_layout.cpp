/*
 * Decides whether the mirrors can be chained by treating every object as a circle and beams as
 * rays between centres. Objects numbers the circles, Nearest finds what a ray meets first, and
 * SolveLayout searches for an order from there. The source's angle is fixed, so FirstLit settles
 * the first mirror and the search chooses among the rest.
 */
#include "minigames/action/mirror/mirror_layout.h"

#include <cmath>
#include <functional>

namespace Rovanter::Mirror {
namespace {
using Engine::Vector2;

// Distance along the ray from `from` in direction `dir` (unit) to the circle, or none.
std::optional<float> RayHit(Vector2 from, Vector2 dir, const LayoutObject& o) {
    // Solves the quadratic for the nearer crossing. From (0, 0) along (1, 0) to a circle of radius
    // 10 at (100, 0): b is -100, c is 9900, disc is 100 and t is 90. A negative t means the circle
    // lies behind the start or contains it, and counts as a miss.
    const Vector2 m = from - o.centre;
    const float b = Vector2::Dot(m, dir);
    const float c = m.SqrLength() - o.radius * o.radius;
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return t;
}

// All objects of the layout: 0 the source, 1..n the mirrors, n+1 the end point.
std::vector<LayoutObject> Objects(const Layout& l) {
    std::vector<LayoutObject> all{l.source};
    all.insert(all.end(), l.mirrors.begin(), l.mirrors.end());
    all.push_back(l.end);
    return all;
}

// The nearest object along a ray from object `from` (excluded), within range.
std::optional<int> Nearest(const std::vector<LayoutObject>& all, int from, Vector2 dir, float range) {
    std::optional<int> best;
    // Starting at the range rejects anything beyond it; on an exact tie the later object wins.
    float bestT = range;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        if (i == from) continue;
        if (auto t = RayHit(all[static_cast<size_t>(from)].centre, dir, all[static_cast<size_t>(i)]); t && *t <= bestT) bestT = *t, best = i;
    }
    return best;
}
}  // namespace

std::optional<int> FirstLit(const Layout& layout) {
    const std::vector<LayoutObject> all = Objects(layout);
    const float a = layout.sourceAngle * Engine::Mathf::Deg2Rad;
    const std::optional<int> hit = Nearest(all, 0, {std::cos(a), std::sin(a)}, layout.range);
    // Mirrors are objects 1 to n but are returned as 0 to n-1, hence the minus one.
    if (!hit || *hit == static_cast<int>(all.size()) - 1) return std::nullopt;
    return *hit - 1;
}

std::optional<std::vector<int>> SolveLayout(const Layout& layout) {
    const std::vector<LayoutObject> all = Objects(layout);
    const int n = static_cast<int>(layout.mirrors.size());
    // Without mirrors the end point is object 1, and the source must hit it directly; success is
    // an empty order, distinct from none.
    if (n == 0) {
        const float a = layout.sourceAngle * Engine::Mathf::Deg2Rad;
        if (Nearest(all, 0, {std::cos(a), std::sin(a)}, layout.range) == 1) return std::vector<int>{};
        return std::nullopt;
    }
    const std::optional<int> first = FirstLit(layout);
    if (!first) return std::nullopt;
    const int end = n + 1;
    auto sees = [&](int a, int b) {
        const Vector2 d = all[static_cast<size_t>(b)].centre - all[static_cast<size_t>(a)].centre;
        // Two objects on the same centre give no direction to aim in.
        if (d.Length() < 1e-3f) return false;
        return Nearest(all, a, d.Normalized(), layout.range) == b;
    };
    std::vector<int> path{*first};
    std::vector<bool> used(static_cast<size_t>(n), false);
    used[static_cast<size_t>(*first)] = true;
    // Depth-first search: each call adds an unused mirror that the last one can see, and undoes
    // the choice if the rest cannot be completed. The end point is tested only when all n mirrors
    // are in the path. A std::function is used so that the lambda can call itself.
    std::function<bool()> extend = [&]() -> bool {
        const int at = path.back() + 1;
        if (static_cast<int>(path.size()) == n) return sees(at, end);
        for (int m = 0; m < n; ++m) {
            if (used[static_cast<size_t>(m)] || !sees(at, m + 1)) continue;
            used[static_cast<size_t>(m)] = true;
            path.push_back(m);
            if (extend()) return true;
            path.pop_back();
            used[static_cast<size_t>(m)] = false;
        }
        return false;
    };
    if (!extend()) return std::nullopt;
    return path;
}

}  // namespace Rovanter::Mirror
