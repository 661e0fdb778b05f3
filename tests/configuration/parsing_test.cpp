/*
 * Pins down how configuration texts become anchors, numbers and booleans, how anchors become
 * positions and sizes in a parent's units, and how lists are shuffled. The parsers return an
 * optional, so unreadable text is told apart from a value such as false. The shuffle checks seed
 * the shared random generator, which makes their statistics repeatable.
 */
#include "configuration/parsing.h"

#include <gtest/gtest.h>

#include <map>

namespace {
using namespace Rovanter::Configuration;
using Engine::Vector2;

TEST(ParseAnchor, TextsAndTheirVectors) {
    const std::pair<const char*, Vector2> cases[] = {
        {"[0.25,0.75]", {0.25f, 0.75f}}, {"[[0.5,1.0]]", {0.5f, 1.0f}}, {"[1,2,3]", {1, 2}},
        {"[ 0.5 , -1.25 ]", {0.5f, -1.25f}}, {"0.5", kNoAnchor}, {"[]", kNoAnchor},
    };
    for (const auto& [text, expected] : cases) {
        auto v = ParseAnchor(text);
        ASSERT_TRUE(v) << text;
        // Text with fewer than two parts still parses, but to the no-anchor value, which is
        // recognised through IsNoAnchor instead of ==.
        if (IsNoAnchor(expected)) EXPECT_TRUE(IsNoAnchor(*v)) << text;
        else EXPECT_EQ(*v, expected) << text;
    }
    EXPECT_FALSE(ParseAnchor("[0,x]").has_value()) << "a malformed number fails";
    EXPECT_TRUE(ParseAnchor("[0,5,x]").has_value()) << "parts after the second are ignored";
    // A semicolon does not separate parts, so "5;2" is read as one malformed number.
    EXPECT_FALSE(ParseAnchor("[0,5;2]").has_value());
}

TEST(RelativePlacement, PositionsAndSizesInTheParentsUnits) {
    EXPECT_EQ(SetAnchorPosition({0.5f, 0.5f}, {800, 600}), (Vector2{0, 0}));
    // Positions are measured from the parent's centre: (0 - 0.5) * 800 = -400 and (1 - 0.5) * 600
    // = 300. Sizes are plain fractions, 0.25 * 800 = 200.
    EXPECT_EQ(SetAnchorPosition({0, 1}, {800, 600}), (Vector2{-400, 300}));
    EXPECT_EQ(SetAnchorSize({0.25f, 0.5f}, {800, 600}), (Vector2{200, 300}));
    EXPECT_EQ(SetValuePosition(0.75f, 400), 100);
    EXPECT_EQ(SetValueSize(0.75f, 400), 300);
}

TEST(ParseValues, NumbersUseADotAndBooleansIgnoreCase) {
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_FALSE(ParseFloat("1,5"));
    EXPECT_FALSE(ParseFloat(""));
    EXPECT_EQ(ParseBool("TRUE"), true);
    EXPECT_EQ(ParseBool("False"), false);
    EXPECT_FALSE(ParseBool("yes"));
}

TEST(Shuffle, SmallListsAndUniformity) {
    std::vector<int> empty, one{7};
    Shuffle(empty);
    Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    Engine::Random::Seed(1234);
    int swapped = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        std::vector<int> two{1, 2};
        Shuffle(two);
        if (two[0] == 2) ++swapped;
    }
    EXPECT_NEAR(swapped / static_cast<double>(draws), 0.5, 0.02);

    // Every order of three is about equally likely.
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 60000; ++i) {
        std::vector<int> three{1, 2, 3};
        Shuffle(three);
        ++seen[three];
    }
    // Three elements have 3! = 6 orders, each expected about 10000 times; the tolerance allows 600
    // either way.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, n] : seen) EXPECT_NEAR(n / 60000.0, 1.0 / 6, 0.01);

    Engine::Random::Seed(99);
    std::vector<int> a{1, 2, 3, 4, 5};
    Shuffle(a);
    Engine::Random::Seed(99);
    std::vector<int> b{1, 2, 3, 4, 5};
    Shuffle(b);
    EXPECT_EQ(a, b) << "seeded shuffles replay";
}

}  // namespace
