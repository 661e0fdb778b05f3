#include <cmath>

#include "engine/app/harness.h"
#include "minigames/puzzles/tracing/tracing_game.h"

namespace Rovanter::Tracing {

// Puts a finger on the first point and follows the figure through every point in order, a few
// pixels a frame, then lifts it.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::TracingGame>();
    if (game == nullptr || game->points.empty()) return false;
    std::vector<Engine::Vector2> stops;
    for (const auto& p : game->points) {
        auto at = p ? h.ScreenPoint(p->GetGameObject()) : std::nullopt;
        if (!at) return false;
        stops.push_back(*at);
    }
    h.Press(stops.front());
    for (size_t i = 1; i < stops.size(); ++i) {
        const Engine::Vector2 a = stops[i - 1], b = stops[i];
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 24));
        for (int s = 1; s <= steps; ++s) {
            const float k = static_cast<float>(s) / static_cast<float>(steps);
            h.MoveTo({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
        }
        if (i + 1 == stops.size()) h.Snapshot("play");
    }
    h.Frames(2);
    const bool lit = game->Lit() == static_cast<int>(stops.size());
    h.Seconds(0.7f);  // the win follows half a second after the last point
    h.Release();
    return lit;
}

}  // namespace Rovanter::Tracing
