// What games that let a finger carry a picture onto a zone share: the zone test on the physics
// bounds of the zone's collider, the pointer's position in a rectangle's parent, and the short
// flight of a refused piece back to where it was taken from.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {

// The zone's collider bounds hold the centre of the piece's rectangle (a screen point carried
// into the zone's physics space, so zones and pieces may sit under different parents).
bool ZoneHoldsCentre(const Engine::Collider2D& zone, const Engine::RectTransform& piece);

// A screen point (pointer events give them) in the local space of `rect`'s parent, where its
// anchored position lives; the point itself without a parent.
Engine::Vector2 ScreenToParentLocal(const Engine::RectTransform& rect, Engine::Vector2 screen);

// Eases `rect`'s anchored position to `target` in `seconds` of game time (quick at first, gentle
// at the end); the rectangle is there at once when seconds <= 0. Start it on the piece's owner:
// it stops with it.
Engine::Routine GlideTo(Engine::Ref<Engine::RectTransform> rect, Engine::Vector2 target, float seconds);

}  // namespace Rovanter
