// Pictures drawn in code for a game's authored content: the scene as built plays before (or
// without) a scene record filling it (a preview, the frame benchmark, a first look at the game),
// so its cards, answers and tiles need pictures of their own. Shapes are described by signed
// distances in pixels, so their edges come out smooth. Each call draws a new picture (pictures
// compare by identity, so two calls are two different pictures).
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace Orvik::MiniGames::Drawn {

// A width x height picture whose pixel at (x, y) (pixel centres, x right, y down) is shade(x, y).
// The pixels are drawn when something first reads them (Engine::Texture::Painted), so `shade`
// is kept until then: it must own what it reads (capture by value).
Engine::SpritePtr Picture(int width, int height, std::function<Engine::Color(float x, float y)> shade);

// Signed distance to a rectangle centred at the origin (half sizes hx, hy) with corners of radius r.
float RoundedBox(float x, float y, float hx, float hy, float r);
// The share of a pixel covered by a shape at that signed distance (one pixel of smoothing).
float Cover(float distance);
// `top` laid over `base` with the given coverage.
Engine::Color Over(Engine::Color base, Engine::Color top, float share);

// One of kSymbols symbols, each of its own colour and told apart by its shape too (disc, square,
// triangle, diamond, ring, cross), on a cream plate `size` pixels wide.
inline constexpr int kSymbols = 6;
Engine::SpritePtr Symbol(int kind, int size = 200);
// The name a player would give it ("le cercle", "le carré", ...).
const char* SymbolName(int kind);

// A rounded tile of one colour, lit a little towards its top, with a light mark that
// tells pieces apart: `mark` 0 disc, 1 ring, 2 bar, 3 diamond, 4 a pin pointing up (which shows
// which way is up when the picture turns), then again.
Engine::SpritePtr Tile(Engine::Color colour, int mark, int size = 128);

}  // namespace Orvik::MiniGames::Drawn
