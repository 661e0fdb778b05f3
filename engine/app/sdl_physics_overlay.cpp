/*
 * Draws the physics system's debug shapes directly with SDL. DebugGeometry fills two lists,
 * box.ToOutput converts their points to output coordinates, and contacts come last so they lie on
 * top. The clip is lifted at the end, while draw colour and blend mode stay as last set.
 */
#include "engine/app/sdl_physics_overlay.h"

#include <SDL2/SDL.h>

#include <vector>

#include "engine/app/letterbox.h"
#include "engine/physics/physics.h"

namespace Engine {

void DrawPhysicsOverlay(SDL_Renderer* renderer, World& world, const Letterbox& box) {
    const auto* physics = world.GetSystem<PhysicsSystem>();
    if (physics == nullptr) return;
    std::vector<PhysicsSystem::DebugShape> shapes;
    std::vector<Vector2> contacts;
    physics->DebugGeometry(shapes, contacts);
    const Rect view = box.Viewport();
    const SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.width),
                        static_cast<int>(view.height)};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::vector<SDL_FPoint> line;
    for (const auto& s : shapes) {
        // One point makes no line, and an empty outline would leave line.front() without an
        // element.
        if (s.outline.size() < 2) continue;
        // Tested first, so a shape that is both static and a trigger gets the trigger colour.
        if (s.trigger) SDL_SetRenderDrawColor(renderer, 250, 210, 40, 255);
        else if (s.isStatic) SDL_SetRenderDrawColor(renderer, 80, 160, 255, 255);
        else if (s.awake) SDL_SetRenderDrawColor(renderer, 60, 230, 90, 255);
        else SDL_SetRenderDrawColor(renderer, 150, 150, 150, 255);
        line.clear();
        for (const Vector2& p : s.outline) {
            const Vector2 o = box.ToOutput(p);
            line.push_back({o.x, o.y});
        }
        // SDL draws an open polyline; repeating the first point closes it, so a triangle needs
        // four points.
        line.push_back(line.front());
        SDL_RenderDrawLinesF(renderer, line.data(), static_cast<int>(line.size()));
    }
    SDL_SetRenderDrawColor(renderer, 255, 50, 50, 255);
    for (const Vector2& p : contacts) {
        const Vector2 o = box.ToOutput(p);
        const SDL_FRect mark{o.x - 3, o.y - 3, 6, 6};
        SDL_RenderFillRectF(renderer, &mark);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace Engine
