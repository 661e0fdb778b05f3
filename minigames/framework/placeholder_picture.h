// Pictures drawn in code for a game scene opened without a scene record (a preview, the frame
// benchmark, a first look at the game): a rounded tile of one colour with a simple light mark
// on it, so that pieces look different from each other and a player can match them.
#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace Rovanter {

// `mark` chooses the light shape: 0 disc, 1 ring, 2 bar, 3 diamond, 4 a pin pointing up (which
// shows which way is up when the picture turns), then again. Each call draws
// a new picture (pictures compare by identity, so two calls are two different pictures).
Engine::SpritePtr PlaceholderPicture(Engine::Color colour, int mark, int size = 128);

}  // namespace Rovanter
