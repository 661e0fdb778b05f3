#include "engine/core/random.h"

#include <random>

namespace Engine::Random {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(0x5eed1234u);
    return generator;
}
// 24 bits is the float mantissa: every step is representable, and the top draw is exactly 1.
constexpr std::uint32_t kSteps = (1u << 24) - 1u;
}  // namespace

void Seed(std::uint32_t seed) { Generator().seed(seed); }

float Value() {
    const std::uint32_t k = Generator()() >> 8;  // 0 .. 2^24 - 1
    return static_cast<float>(k) / static_cast<float>(kSteps);
}

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<long long> dist(min, static_cast<long long>(max) - 1);
    return static_cast<int>(dist(Generator()));
}

}  // namespace Engine::Random
