// The engine's one random generator, used by every game (shuffles, spawns, ranges).
// Seedable so that tests and rehearsals replay the same draws.
#pragma once

#include <cstdint>

namespace Engine::Random {

void Seed(std::uint32_t seed);
// Uniform in [min, max], both ends included; min > max is treated as the swapped range.
float Range(float min, float max);
// Uniform in [min, max); returns min when max <= min.
int Range(int min, int max);
// Uniform in [0, 1], both ends included.
float Value();

}  // namespace Engine::Random
