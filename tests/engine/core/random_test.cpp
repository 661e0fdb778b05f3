/*
 * Pins down the seeded generator: reseeding replays the same draws, float draws stay within closed
 * bounds, and integer draws exclude the upper end.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(Random, SameSeedGivesSameDraws) {
    Engine::Random::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Engine::Random::Range(-3.0f, 7.0f));
    Engine::Random::Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(first[i], Engine::Random::Range(-3.0f, 7.0f));
}

TEST(Random, FloatRangeIncludesBothEndsAndStaysInside) {
    Engine::Random::Seed(7);
    for (int i = 0; i < 100000; ++i) {
        float v = Engine::Random::Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
    }
    EXPECT_EQ(Engine::Random::Range(5.0f, 5.0f), 5.0f);
}

TEST(Random, IntRangeExcludesUpperEndAndReachesEveryValue) {
    Engine::Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = Engine::Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Draws from -2 up to but excluding 3 can be -2, -1, 0, 1 or 2, so a size of five means none
    // was missed.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Engine::Random::Range(4, 4), 4);
    // A reversed range gives back its first argument.
    EXPECT_EQ(Engine::Random::Range(9, 2), 9);
}

}  // namespace
