// The map's own marker pictures, drawn in code: a round pin per stage status with a strong
// outline and a symbol that reads at a glance outdoors (padlock, number, dot, check), the
// player's dot with a heading wedge, the between-stage content's small star, and the
// accuracy disc. Shared per kind.
#pragma once

#include "engine/render/texture.h"

namespace Rovanter::Map {

enum class PinKind { Locked, ToDo, InRange, Visiting, Solved };

Engine::TexturePtr PinPicture(PinKind kind);
Engine::TexturePtr PlayerPicture();
Engine::TexturePtr ContentPicture();
Engine::TexturePtr AccuracyPicture();

}  // namespace Rovanter::Map
