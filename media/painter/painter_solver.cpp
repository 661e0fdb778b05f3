/*
 * Plays the painter scene through the harness with presses, moves and taps. Positions are
 * fractions of the surface's world rectangle, so the strokes scale with the page. The game is held
 * by a reference and tested again between steps; a missing surface, eraser or finish button ends
 * the run with false, while a missing colour pot only skips that tap.
 */
#include <cmath>

#include "engine/app/harness.h"
#include "media/painter/painter_game.h"

namespace Rovanter::Painter {

// Paints a few strokes as a child would: a colour, a wavy line across the page, another colour,
// a circle, a touch of eraser; then finishes and validates the picture.
bool Solve(Engine::Harness& h) {
    auto* found = h.world().FindObjectOfType<Orvik::Painter::Painter>();
    if (found == nullptr || !found->surface) return false;
    const Engine::Ref<Orvik::Painter::Painter> game(found);
    auto* rect = found->surface->GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::Rect r = rect->WorldRect();
    const auto point = [&](float u, float v) { return Engine::Vector2{r.x + u * r.width, r.y + v * r.height}; };
    const auto stroke = [&](const std::vector<Engine::Vector2>& path) {
        // The path must hold at least one point. Each point then gets its own frame, so the game
        // can see every position in turn.
        h.Press(path.front());
        for (const auto& p : path) {
            h.MoveTo(p);
            h.Frames(1);
        }
        h.Release();
        h.Frames(1);
    };
    // The sun in yellow, filled in a spiral.
    if (game->colorPots.size() > 2 && game->colorPots[2]) h.Tap(game->colorPots[2]->GetGameObject());
    std::vector<Engine::Vector2> spiral;
    for (int i = 0; i <= 90; ++i) {
        // Four turns while the radius grows from 0 to 0.07: at i = 45, t is 0.5, two turns are
        // done and the radius is 0.035.
        const float t = static_cast<float>(i) / 90, a = t * 6.2831853f * 4;
        spiral.push_back(point(0.195f + 0.07f * t * std::cos(a), 0.805f + 0.07f * t * std::sin(a)));
    }
    stroke(spiral);
    if (!game) return false;
    if (game->colorPots.size() > 3 && game->colorPots[3]) h.Tap(game->colorPots[3]->GetGameObject());
    std::vector<Engine::Vector2> wave, ring;
    for (int i = 0; i <= 90; ++i) wave.push_back(point(0.1f + 0.8f * static_cast<float>(i) / 90, 0.15f + 0.04f * std::sin(static_cast<float>(i) * 0.27f)));
    stroke(wave);
    if (game && game->colorPots.size() > 4 && game->colorPots[4]) h.Tap(game->colorPots[4]->GetGameObject());
    for (int i = 0; i <= 48; ++i) {
        // Points 0 and 48 fall on the same angle, which closes the ring.
        const float a = static_cast<float>(i) / 48 * 6.2831853f;
        ring.push_back(point(0.78f + 0.08f * std::cos(a), 0.82f + 0.08f * std::sin(a)));
    }
    stroke(ring);
    h.Snapshot("painting");
    if (!game || !game->eraserButton) return false;
    h.Tap(game->eraserButton->GetGameObject());
    // A short pass at 0.15, the height the wave swings around.
    stroke({point(0.5f, 0.15f), point(0.55f, 0.15f)});
    h.Tap(game->brushButton->GetGameObject());
    if (!game || !game->finishButton || !h.Tap(game->finishButton->GetGameObject())) return false;
    if (!h.Until([&] { return game && game->IsShowingResult(); }, 3)) return false;
    h.Seconds(0.5f);
    h.Snapshot("result");
    return game && game->validateButton && h.Tap(game->validateButton->GetGameObject());
}

}  // namespace Rovanter::Painter
