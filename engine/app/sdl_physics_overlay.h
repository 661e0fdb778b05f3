// The physics debug overlay: collider outlines (green awake, grey asleep, blue static, yellow
// triggers) and this step's contact points (red), drawn over the frame inside the letterbox.
#pragma once

struct SDL_Renderer;

namespace Engine {

class World;
struct Letterbox;

// Draws nothing when the world has no physics.
void DrawPhysicsOverlay(SDL_Renderer* renderer, World& world, const Letterbox& box);

}  // namespace Engine
