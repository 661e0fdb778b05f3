// Pictures drawn in code for the authored look: rounded panels and discs, white with smooth
// edges, to be tinted by the image colour. Rounded rectangles come with nine-slice borders so one
// small picture serves panels and buttons of every size. Results are shared per shape.
#pragma once

#include "engine/render/sprite.h"

namespace Engine::Shapes {

// A rounded rectangle with corner radius `radius` pixels (the sprite is 2 * radius + 4 wide and
// high, sliced at radius + 1).
SpritePtr RoundedRect(int radius);
// A disc `diameter` pixels wide; with `ring` > 0, only a ring of that thickness.
SpritePtr Disc(int diameter, int ring = 0);

}  // namespace Engine::Shapes
